#pragma once

#include "app/optionsdialog.h"

// The General tab: whether to ask before overwriting the output and after a merge.
class GeneralOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit GeneralOptionsPage(OptionsDialog& sheet);
};
