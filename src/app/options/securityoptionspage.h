/*
 * Declares the Security page, which keeps a pointer to each of its controls and labels so that
 * updateEnabling can switch whole groups on and off, and so that storeOptions can compare each
 * password with its second typing before the bound options are written.
 */
#pragma once

#include "app/optionsdialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The Security tab: the output's open password, permissions password and permissions.
class SecurityOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit SecurityOptionsPage(OptionsDialog& sheet);
    bool storeOptions(MergeOptions& options) override;

private:
    void updateEnabling();

    QCheckBox* m_addSecurity;
    QCheckBox* m_requireOpen;
    QLabel* m_openLabel;
    QLineEdit* m_openPassword;
    QLabel* m_openAgainLabel;
    QLineEdit* m_openAgain;
    QCheckBox* m_restrict;
    QLabel* m_permissionsLabel;
    QLineEdit* m_permissionsPassword;
    QLabel* m_permissionsAgainLabel;
    QLineEdit* m_permissionsAgain;
    QLabel* m_printLabel;
    QComboBox* m_print;
    QLabel* m_changesLabel;
    QComboBox* m_changes;
    QCheckBox* m_copying;
};
