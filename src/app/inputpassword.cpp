/*
 * Asks for a password in a modal dialog with a masked field. CInputPassword stores the typed text
 * only when OK accepts. DialogPasswordPrompt runs one dialog per request and returns nullopt on
 * cancel, so a cancel stays distinct from an empty password.
 */
#include "app/inputpassword.h"

#include "app/okcancelbuttons.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CInputPassword::CInputPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("passwordDialog"));
    setWindowTitle(tr("Password"));

    auto* label = new QLabel(tr("Enter password here:"), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("passwordEdit"));
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setAccessibleName(tr("Enter password here:"));
    label->setBuddy(m_edit);

    const OkCancelButtons okCancel = makeOkCancelButtons(this);
    auto* buttons = okCancel.box;
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addSpacing(6);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void CInputPassword::showEvent(QShowEvent* event)
{
    // Every opening starts empty: a wrong password is not shown again, not even masked.
    m_password.clear();
    m_edit->clear();
    QDialog::showEvent(event);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void CInputPassword::accept()
{
    // Only OK stores the typed text; a cancelled dialog keeps the empty value that showEvent set.
    m_password = m_edit->text();
    QDialog::accept();
}

std::optional<QString> DialogPasswordPrompt::askPassword(const CMergeFileItem&)
{
    // The item is not used, so every entry gets the same plain prompt over m_parent.
    CInputPassword dialog(m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}
