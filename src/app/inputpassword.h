#pragma once

#include "filelist/passwordunlock.h"

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// Asks for the password of a locked document. The typed characters are masked; each opening starts empty.
class CInputPassword : public QDialog
{
    Q_OBJECT
public:
    explicit CInputPassword(QWidget* parent = nullptr);

    // The text entered when the dialog was last confirmed; empty before that.
    const QString& password() const { return m_password; }
    QLineEdit* passwordEdit() const { return m_edit; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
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
    std::optional<QString> askPassword(const CMergeFileItem& item) override;

private:
    QWidget* m_parent;
};
