/*
 * Builds the Security page: a switch for security as a whole, an open password and a permissions
 * password each typed twice, and the print, change and copy permissions. Most controls are bound
 * to options through bindings(); the two second-typing boxes are only filled when options are
 * shown and are not stored. The three check boxes drive updateEnabling, so only the controls the
 * output will use stay enabled. storeOptions refuses to leave the page while a password that is in
 * use differs from its second typing, and only then does it let the base class write the bound
 * options.
 */
#include "app/options/securityoptionspage.h"

#include "app/options/optioncontrols.h"
#include "app/userprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace OptionControls;

namespace {

// A password is stored as two letters per character.
constexpr int kPasswordLength = kStoredTextLength / 2;

} // namespace

SecurityOptionsPage::SecurityOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Security"))
{
    setObjectName(QStringLiteral("pageSecurity"));
    m_addSecurity = named(new QCheckBox(tr("Adding &Security"), this), "addSecurity");
    m_requireOpen = named(new QCheckBox(tr("&Require a password to open the document"), this), "requireOpenPassword");
    m_openPassword = named(new QLineEdit(this), "openPassword");
    m_openLabel = labelFor(tr("&Document open password"), m_openPassword, this);
    m_restrict = named(new QCheckBox(tr("&Use a password to restrict permissions"), this), "restrictPermissions");
    m_permissionsPassword = named(new QLineEdit(this), "permissionsPassword");
    m_permissionsLabel = labelFor(tr("&Permissions Password:"), m_permissionsPassword, this);
    // A password typed wrongly once would lock the output for good: each is typed twice.
    m_openAgain = named(new QLineEdit(this), "openPasswordAgain");
    m_openAgainLabel = labelFor(tr("T&ype it again:"), m_openAgain, this);
    m_permissionsAgain = named(new QLineEdit(this), "permissionsPasswordAgain");
    m_permissionsAgainLabel = labelFor(tr("Type i&t again:"), m_permissionsAgain, this);
    // All four boxes mask what is typed and share one limit, so a second typing can be no longer
    // than the box it must match.
    for (QLineEdit* box : {m_openPassword, m_openAgain, m_permissionsPassword, m_permissionsAgain}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(kPasswordLength);
    }
    m_print = listOf("printAllowed", {tr("None"), tr("Low Resolution"), tr("High Resolution")}, this);
    m_printLabel = labelFor(tr("Print A&llowed:"), m_print, this);
    m_changes = listOf("changesAllowed",
                       {tr("None"), tr("Inserting, deleting and rotating pages"),
                        tr("Filling in form fields and signing existing signature fields"),
                        tr("Commenting, filling in form fields and signing existing signature fields"), tr("Any")},
                       this);
    m_changesLabel = labelFor(tr("Chan&ges Allowed:"), m_changes, this);
    m_copying = named(new QCheckBox(tr("&Enable copying of content"), this), "enableCopying");

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_addSecurity, 0, 0, 1, 2);
    grid->addWidget(m_requireOpen, 1, 0, 1, 2);
    grid->addWidget(m_openLabel, 2, 0);
    grid->addWidget(m_openPassword, 2, 1);
    grid->addWidget(m_openAgainLabel, 3, 0);
    grid->addWidget(m_openAgain, 3, 1);
    grid->addWidget(m_restrict, 4, 0, 1, 2);
    grid->addWidget(m_permissionsLabel, 5, 0);
    grid->addWidget(m_permissionsPassword, 5, 1);
    grid->addWidget(m_permissionsAgainLabel, 6, 0);
    grid->addWidget(m_permissionsAgain, 6, 1);
    grid->addWidget(m_printLabel, 7, 0);
    grid->addWidget(m_print, 7, 1);
    grid->addWidget(m_changesLabel, 8, 0);
    grid->addWidget(m_changes, 8, 1);
    grid->addWidget(m_copying, 9, 0, 1, 2);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);

    // Any change of state of these three boxes reruns updateEnabling; the direct call below sets
    // the starting state before any options are shown.
    for (QCheckBox* box : {m_addSecurity, m_requireOpen, m_restrict})
        connect(box, &QCheckBox::toggled, this, &SecurityOptionsPage::updateEnabling);
    updateEnabling();

    bindings().check(m_addSecurity, &MergeOptions::addSecurity);
    bindings().check(m_requireOpen, &MergeOptions::requireOpenPassword);
    bindings().text(m_openPassword, &MergeOptions::openPassword);
    bindings().check(m_restrict, &MergeOptions::restrictPermissions);
    bindings().text(m_permissionsPassword, &MergeOptions::permissionsPassword);
    bindings().list(m_print, &MergeOptions::printAllowed);
    bindings().list(m_changes, &MergeOptions::changesAllowed);
    bindings().check(m_copying, &MergeOptions::enableCopying);
    // The second typing starts as the first; only the first is stored.
    bindings().add(
        [this](const MergeOptions& options) {
            // Both boxes of a pair are filled from the one stored value, so a password that is
            // shown already matches its second typing and storeOptions lets it through until one
            // of the two is edited.
            m_openAgain->setText(options.openPassword);
            m_permissionsAgain->setText(options.permissionsPassword);
        },
        {});
}

void SecurityOptionsPage::updateEnabling()
{
    const bool on = m_addSecurity->isChecked();
    setEnabledAll({m_requireOpen, m_restrict}, on);
    // The open-password boxes and their labels need both the security switch and the open-password
    // box checked.
    setEnabledAll({m_openLabel, m_openPassword, m_openAgainLabel, m_openAgain}, on && m_requireOpen->isChecked());
    // The permissions password and all the permission controls depend on restrictPermissions, so
    // print, change and copy settings can be edited only while restricting is on.
    setEnabledAll({m_permissionsLabel, m_permissionsPassword, m_permissionsAgainLabel, m_permissionsAgain, m_printLabel,
                   m_print, m_changesLabel, m_changes, m_copying},
                  on && m_restrict->isChecked());
}

bool SecurityOptionsPage::storeOptions(MergeOptions& options)
{
    // Only a password the output will use must match its second typing; one whose box is off is kept as typed.
    const bool on = m_addSecurity->isChecked();
    QLineEdit* differing = nullptr;
    // The open pair is checked first, so when both pairs differ only the open one is reported; the
    // permissions pair is caught on the next attempt to leave.
    if (on && m_requireOpen->isChecked() && m_openPassword->text() != m_openAgain->text())
        differing = m_openAgain;
    else if (on && m_restrict->isChecked() && m_permissionsPassword->text() != m_permissionsAgain->text())
        differing = m_permissionsAgain;
    if (differing) {
        sheet().prompts().warn(this, differing == m_openAgain
                                         ? tr("The two open passwords are not the same. Please type it again.")
                                         : tr("The two permissions passwords are not the same. Please type it again."));
        // Only the second typing is cleared and focused, so the person types it again against the
        // first box, which keeps its text.
        differing->clear();
        differing->setFocus(Qt::OtherFocusReason);
        // Returning before the base call leaves every option unwritten, and the sheet keeps this
        // page in front.
        return false;
    }
    // The base call writes every bound option, including passwords whose boxes are disabled.
    return OptionsPage::storeOptions(options);
}
