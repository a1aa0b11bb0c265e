#include "okcancelbuttons.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

OkCancelButtons makeOkCancelButtons(QWidget* parent)
{
    OkCancelButtons buttons;
    buttons.box = new QDialogButtonBox(parent);
    buttons.ok = buttons.box->addButton(QDialogButtonBox::Ok);
    buttons.ok->setText(QCoreApplication::translate("OkCancelButtons", "OK"));
    buttons.ok->setObjectName(QStringLiteral("okButton"));
    buttons.ok->setDefault(true);
    buttons.cancel = buttons.box->addButton(QDialogButtonBox::Cancel);
    buttons.cancel->setText(QCoreApplication::translate("OkCancelButtons", "Cancel"));
    buttons.cancel->setObjectName(QStringLiteral("cancelButton"));
    return buttons;
}
