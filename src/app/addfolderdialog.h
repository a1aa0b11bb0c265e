#pragma once

#include <QDialog>
#include <QString>

class ReadOnlyLineEdit;
class QCheckBox;
class QComboBox;
class QPushButton;
class UserPrompts;

// Chooses the folder to search, whether its subfolders are searched too, and the filter of file names.
class AddFolderDialog : public QDialog
{
    Q_OBJECT
public:
    AddFolderDialog(UserPrompts& prompts, QWidget* parent = nullptr);

    // The folder, always ending in a separator once chosen. Set before the dialog opens; read after OK.
    QString folder() const { return m_folder; }
    void setFolder(const QString& folder);
    bool includeSubfolders() const { return m_subfolders; }
    void setIncludeSubfolders(bool on);
    // After OK: the filter the search uses (the pattern list a list entry stands for, or the typed text).
    QString filter() const { return m_filter; }
    // The text of the filter box as shown.
    QString filterText() const;

    ReadOnlyLineEdit* folderEdit() const { return m_folderEdit; }
    QPushButton* browseButton() const { return m_browse; }
    QCheckBox* subfoldersBox() const { return m_subfoldersBox; }
    QComboBox* filterBox() const { return m_filterBox; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void accept() override;

private:
    void browse();

    UserPrompts& m_prompts;
    ReadOnlyLineEdit* m_folderEdit = nullptr;
    QPushButton* m_browse = nullptr;
    QCheckBox* m_subfoldersBox = nullptr;
    QComboBox* m_filterBox = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_folder;
    bool m_subfolders = true;
    QString m_filter;
};

// The folder the dialog offers first: the person's documents folder, with a trailing separator.
QString defaultSearchFolder();
