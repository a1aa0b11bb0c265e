/*
 * Asks for a document's password in a modal dialog and adapts that dialog to the PasswordPrompt
 * interface used when unlocking files. DialogPasswordPrompt::askPassword builds a fresh
 * PasswordDialog over its parent for each question, names the document, and marks the attempt as a
 * retry when passwordRefused named the same file path just before. That mark is cleared after one
 * use. The dialog empties both the field and the stored password on every show and copies the
 * field's text into password() only on accept.
 */
#include "app/passworddialog.h"

#include "app/okcancelbuttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("passwordDialog"));
    setWindowTitle(tr("Password"));

    m_prompt = new QLabel(tr("&Password:"), this);
    m_prompt->setObjectName(QStringLiteral("passwordPrompt"));
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_wrong = new QLabel(tr("Wrong password. Please try again."), this);
    m_wrong->setObjectName(QStringLiteral("wrongPassword"));
    m_wrong->hide();
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("passwordEdit"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setAccessibleName(tr("Password"));
    m_prompt->setBuddy(m_edit);
    m_show = new QCheckBox(tr("&Show password"), this);
    m_show->setObjectName(QStringLiteral("showPassword"));
    // Toggling switches only the echo mode; the typed text stays in the field.
    connect(m_show, &QCheckBox::toggled, this,
            [this](bool shown) { m_edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });

    const OkCancelButtons okCancel = makeOkCancelButtons(this);
    auto* buttons = okCancel.box;
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_wrong);
    layout->addWidget(m_edit);
    layout->addWidget(m_show);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void PasswordDialog::showEvent(QShowEvent* event)
{
    // Every opening starts empty: a wrong password is not shown again, not even masked.
    m_password.clear();
    m_edit->clear();
    m_show->setChecked(false);
    QDialog::showEvent(event);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void PasswordDialog::setDocumentName(const QString& fileName)
{
    // The name goes in as plain text because the prompt's format is plain, and the ampersand keeps
    // Alt+P bound to the field through the buddy.
    m_prompt->setText(tr("&Password of %1:").arg(fileName));
    m_edit->setAccessibleDescription(fileName);
}

void PasswordDialog::setAfterWrongPassword(bool wrong)
{
    m_wrong->setVisible(wrong);
    // Heard first by a screen reader, before the field's own name.
    m_edit->setAccessibleName(wrong ? tr("Wrong password. Please try again.") + QLatin1Char(' ') + tr("Password")
                                    : tr("Password"));
}

void PasswordDialog::accept()
{
    m_password = m_edit->text();
    QDialog::accept();
}

void DialogPasswordPrompt::passwordRefused(const MergeFileItem& item)
{
    m_refusedPath = item.FilePath;
}

std::optional<QString> DialogPasswordPrompt::askPassword(const MergeFileItem& item)
{
    PasswordDialog dialog(m_parent);
    dialog.setDocumentName(item.FileName.isEmpty() ? QFileInfo(item.FilePath).fileName() : item.FileName);
    // Only a refusal of this very path counts: a refusal for a.pdf followed by a question for
    // b.pdf shows no warning. Clearing right after means one refusal warns once.
    dialog.setAfterWrongPassword(!m_refusedPath.isEmpty() && m_refusedPath == item.FilePath);
    m_refusedPath.clear();
    // Cancelling or closing gives nullopt, which the caller can tell apart from an empty password
    // that was accepted.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}
