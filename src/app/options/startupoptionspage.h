#pragma once

#include "app/optionsdialog.h"

// The Start Up tab: whether the program starts when the user logs in.
class StartUpOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit StartUpOptionsPage(OptionsDialog& sheet);
};
