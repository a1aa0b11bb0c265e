#pragma once

#include "app/optionsdialog.h"

class QCheckBox;

// The General tab: whether to ask before overwriting the output and after a merge.
class GeneralOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit GeneralOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    QCheckBox* m_promptIfOutputExists;
    QCheckBox* m_promptAfterMerge;
};
