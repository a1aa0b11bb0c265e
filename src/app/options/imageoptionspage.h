#pragma once

#include "app/optionsdialog.h"

class QCheckBox;
class QLineEdit;

// The Image tab: the resolution images are placed at.
class ImageOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit ImageOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    QLineEdit* m_dpi;
    QCheckBox* m_firstTiffImageOnly;
};
