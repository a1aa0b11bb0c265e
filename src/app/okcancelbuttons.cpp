/*
 * Builds a QDialogButtonBox owned by the given dialog that holds OK and Cancel, each with a
 * translated text and a fixed object name, and ties the box's accepted and rejected signals to
 * that dialog.
 */
#include "okcancelbuttons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

OkCancelButtons makeOkCancelButtons(QDialog* dialog)
{
    OkCancelButtons buttons;
    buttons.box = new QDialogButtonBox(dialog);
    buttons.ok = buttons.box->addButton(QDialogButtonBox::Ok);
    // Setting the text after addButton replaces the standard label with one from this program's
    // own translation context.
    buttons.ok->setText(QCoreApplication::translate("OkCancelButtons", "OK"));
    buttons.ok->setObjectName(QStringLiteral("okButton"));
    buttons.ok->setDefault(true);
    buttons.cancel = buttons.box->addButton(QDialogButtonBox::Cancel);
    buttons.cancel->setText(QCoreApplication::translate("OkCancelButtons", "Cancel"));
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    // accept() and reject() are virtual: a dialog's own checks on OK run.
    QObject::connect(buttons.box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons.box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
