#pragma once

#include "filelist/passwordunlock.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the password of a locked document, named in the dialog. The typed characters are masked unless the
// person asks to see them; each opening starts empty and masked.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);

    // The document the password is for, by its file name.
    void setDocumentName(const QString& fileName);
    // Says that the password typed last time did not open the document.
    void setAfterWrongPassword(bool wrong);
    QLabel* promptLabel() const { return m_prompt; }
    QLabel* wrongPasswordLabel() const { return m_wrong; }
    QCheckBox* showPasswordBox() const { return m_show; }

    // The text entered when the dialog was last confirmed; empty before that.
    const QString& password() const { return m_password; }
    QLineEdit* passwordEdit() const { return m_edit; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_prompt = nullptr;
    QLabel* m_wrong = nullptr;
    QCheckBox* m_show = nullptr;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QString m_password;
};

// The desktop program's way of asking for a password: the dialog above, modal over parent, once per question.
class DialogPasswordPrompt : public PasswordPrompt
{
public:
    explicit DialogPasswordPrompt(QWidget* parent) : m_parent(parent) {}
    std::optional<QString> askPassword(const MergeFileItem& item) override;
    void passwordRefused(const MergeFileItem& item) override;

private:
    QWidget* m_parent;
    QString m_refusedPath; // the document whose last password was wrong
};
