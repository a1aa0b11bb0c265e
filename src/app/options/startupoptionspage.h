#pragma once

#include "app/optionsdialog.h"

#include <QList>

class QCheckBox;
class QRadioButton;

// The Start Up tab: whether the program starts when the user logs in.
class StartUpOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit StartUpOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    QCheckBox* m_autoRun;
    QList<QRadioButton*> m_openModes;
};
