#pragma once

#include "app/optionsdialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Page tab: the page added after a document with an odd number of pages, blank or from a PDF file.
class PaddingOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit PaddingOptionsPage(OptionsDialog& sheet);
    bool storeOptions(MergeOptions& options) override;
    // Asks for the padding file, and for its password while it is locked.
    void browse();

private:
    void updateEnabling();

    QCheckBox* m_pad;
    QRadioButton* m_blank;
    QRadioButton* m_existing;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QString m_password;
};
