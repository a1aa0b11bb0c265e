/*
 * Builds the About box as one column: icon, name, version, purpose line, two links and an OK
 * button. Each link's activated signal opens its address through the DesktopActions given to the
 * constructor. The mail link adds a "mailto:" prefix, and the web link passes the address as it
 * is. The dialog holds DesktopActions by reference, so that object must outlive it. Getters expose
 * both links by their object names.
 */
#include "app/aboutdialog.h"

#include "app/desktopactions.h"
#include "controls/linklabel.h"
#include "controls/svgicon.h"
#include "platform/productinfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutDialog::AboutDialog(DesktopActions& desktop, QWidget* parent) : QDialog(parent), m_desktop(desktop)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(tr("About %1").arg(ProductInfo::name()));

    auto* icon = new QLabel(this);
    // The pixmap is drawn at the screen's device pixel ratio, so the 64 by 64 icon stays sharp on
    // high-density screens.
    icon->setPixmap(
        svgIconPixmap(QStringLiteral(":/icons/vellumo.svg"), QSize(64, 64), QIcon::Normal, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    icon->setAccessibleName(tr("Program icon"));

    auto* name = new QLabel(ProductInfo::name(), this);
    QFont big = name->font();
    // The name is 1.6 times the label's default size: 10 points becomes 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setWeight(QFont::DemiBold);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);

    auto* version = new QLabel(tr("Version %1").arg(QStringLiteral(VELLUMO_VERSION)), this);
    version->setAlignment(Qt::AlignCenter);

    auto* purpose = new QLabel(tr("Joins PDF documents and pictures into one PDF document."), this);
    purpose->setAlignment(Qt::AlignCenter);
    purpose->setWordWrap(true);

    m_web = new LinkLabel(ProductInfo::webSite(), this);
    m_web->setObjectName(QStringLiteral("webLink"));
    m_mail = new LinkLabel(ProductInfo::supportEmail(), this);
    m_mail->setObjectName(QStringLiteral("mailLink"));
    connect(m_web, &LinkLabel::activated, this, [this] { m_desktop.open(ProductInfo::webSite()); });
    connect(m_mail, &LinkLabel::activated, this,
            [this] { m_desktop.open(QStringLiteral("mailto:") + ProductInfo::supportEmail()); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 18);
    layout->setSpacing(8);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addSpacing(4);
    layout->addWidget(purpose);
    layout->addSpacing(8);
    layout->addWidget(m_web);
    layout->addWidget(m_mail);
    layout->addSpacing(10);
    layout->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The OK button's icon is cleared, and the button is made default and focused, so Enter closes
    // the box.
    buttons->button(QDialogButtonBox::Ok)->setIcon(QIcon());
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}
