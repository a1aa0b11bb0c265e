#pragma once

#include "app/optionsdialog.h"

// The Viewer tab: how a reader opens the output (panel, magnification, first page, window).
class ViewerOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit ViewerOptionsPage(OptionsDialog& sheet);
};
