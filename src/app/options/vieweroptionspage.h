#pragma once

#include "app/optionsdialog.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The Viewer tab: how a reader opens the output (panel, magnification, first page, window).
class ViewerOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit ViewerOptionsPage(OptionsDialog& sheet);
    void showOptions(const MergeOptions& options) override;
    bool storeOptions(MergeOptions& options) override;

private:
    QComboBox* m_show;
    QComboBox* m_magnification;
    QLineEdit* m_openToPage;
    QList<QCheckBox*> m_checks;
};
