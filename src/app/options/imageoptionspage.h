#pragma once

#include "app/optionsdialog.h"

// The Image tab: the resolution images are placed at.
class ImageOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit ImageOptionsPage(OptionsDialog& sheet);
};
