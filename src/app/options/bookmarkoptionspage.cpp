/*
 * Builds the Bookmark options tab. A master box turns bookmark creation on, and two groups decide
 * whether PDF files without bookmarks and image files get a bookmark named after the file, with or
 * without its extension. Further boxes cover the root bookmark, collapsing, keeping each file's
 * own bookmarks and a contents page. Every control is bound to one MergeOptions field through the
 * page's bindings. updateEnabling greys out the controls that depend on the master box and on the
 * naming buttons whenever one of those toggles.
 */
#include "app/options/bookmarkoptionspage.h"

#include "app/options/optioncontrols.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace OptionControls;

namespace {

// Whether the entries of one kind get a bookmark named after their file, and with or without its extension.
struct NamingChoice
{
    QGroupBox* group;
    QRadioButton* ignore;
    QRadioButton* name;
    QCheckBox* strip;
};

// Object names join the kind to the role, so kind "pdf" gives pdfGroup, pdfIgnore, pdfUseFileName
// and pdfRemoveExtension. Both radio buttons have the group box as parent, so being auto-exclusive
// they form one choice; the checkbox stands apart from that choice.
NamingChoice namingChoice(QWidget* parent, const char* kind, const QString& title, const QString& ignore,
                          const QString& name, const QString& strip)
{
    const auto objectName = [kind](const char* what) { return QString::fromLatin1(kind) + QLatin1String(what); };
    NamingChoice choice;
    choice.group = new QGroupBox(title, parent);
    choice.group->setObjectName(objectName("Group"));
    choice.ignore = new QRadioButton(ignore, choice.group);
    choice.ignore->setObjectName(objectName("Ignore"));
    choice.name = new QRadioButton(name, choice.group);
    choice.name->setObjectName(objectName("UseFileName"));
    choice.strip = new QCheckBox(strip, choice.group);
    choice.strip->setObjectName(objectName("RemoveExtension"));
    auto* layout = new QVBoxLayout(choice.group);
    layout->addWidget(choice.ignore);
    layout->addWidget(choice.name);
    layout->addWidget(choice.strip);
    return choice;
}

} // namespace

BookmarkOptionsPage::BookmarkOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Bookmark"))
{
    setObjectName(QStringLiteral("pageBookmark"));
    m_create = named(new QCheckBox(tr("Create bookmark to the output PDF file"), this), "createBookmarks");

    const NamingChoice pdf = namingChoice(this, "pdf", tr("PDF file with &no bookmark"), tr("I&gnore"),
                                          tr("&Use file name as bookmark"), tr("Rem&ove extension name"));
    m_pdfGroup = pdf.group;
    m_pdfName = pdf.name;
    m_pdfStrip = pdf.strip;
    const NamingChoice image = namingChoice(this, "image", tr("&Image file"), tr("Igno&re"),
                                            tr("U&se file name as bookmark"), tr("Rem&ove extension name"));
    m_imageGroup = image.group;
    m_imageName = image.name;
    m_imageStrip = image.strip;

    m_root = named(new QCheckBox(tr("Use &file name as root bookmark"), this), "fileNameAsRoot");
    m_collapse = named(new QCheckBox(tr("&Collapse top level bookmarks"), this), "collapseTopLevel");
    // Neither depends on the bookmarks named after the files: an input's own bookmarks follow its pages wherever
    // they go, and the contents page lists every file.
    auto* keepOwn = named(new QCheckBox(tr("&Keep the files' own bookmarks"), this), "keepFileBookmarks");
    keepOwn->setToolTip(tr("Each file's bookmarks go with its pages, nested under the file's bookmark when it "
                           "has one, also when pages are mixed or repeated."));
    auto* contents = named(new QCheckBox(tr("Add a con&tents page"), this), "addContentsPage");
    contents->setToolTip(tr("A list of the files at the front of the output, each with the page it starts on."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_create);
    // The rule the merge follows, said where the option is chosen rather than found out from the output.
    auto* ruleNote = named(new QLabel(tr("Bookmarks are not added when a file in the list has its pages mixed or "
                                         "repeated."),
                                      this),
                           "bookmarkRuleNote");
    ruleNote->setWordWrap(true);
    ruleNote->setIndent(fontMetrics().averageCharWidth() * 4);
    layout->addWidget(ruleNote);
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_pdfGroup);
    groups->addWidget(m_imageGroup);
    layout->addLayout(groups);
    layout->addWidget(m_root);
    layout->addWidget(m_collapse);
    layout->addWidget(keepOwn);
    layout->addWidget(contents);
    layout->addStretch();

    // Connecting only the Use file name buttons is enough: checking Ignore unchecks its sibling,
    // and toggled fires for that as well, so every change of either choice reaches updateEnabling.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{m_create, m_pdfName, m_imageName})
        connect(button, &QAbstractButton::toggled, this, &BookmarkOptionsPage::updateEnabling);
    // Each pair starts on Ignore so that one button is checked before stored options are shown
    // through the bindings. This emits no toggled from the name buttons, which were already
    // unchecked, hence the direct updateEnabling call that sets the first enabled state.
    pdf.ignore->setChecked(true);
    image.ignore->setChecked(true);
    updateEnabling();

    bindings().check(m_create, &MergeOptions::createBookmarks);
    // Binds the choice between the two buttons of a pair to one field, rather than each button to
    // a field of its own.
    bindings().oneOf({pdf.ignore, m_pdfName}, &MergeOptions::namePdfWithoutBookmarks);
    bindings().check(m_pdfStrip, &MergeOptions::stripPdfExtension);
    bindings().oneOf({image.ignore, m_imageName}, &MergeOptions::nameImageFiles);
    bindings().check(m_imageStrip, &MergeOptions::stripImageExtension);
    bindings().check(m_root, &MergeOptions::fileNameAsRoot);
    bindings().check(m_collapse, &MergeOptions::collapseTopLevel);
    bindings().check(keepOwn, &MergeOptions::keepFileBookmarks);
    bindings().check(contents, &MergeOptions::addContentsPage);
}

// The groups, root and collapse follow the master box alone; keepOwn and contents are never
// disabled here. A strip box needs both the master box and Use file name: with bookmarks on but
// Ignore chosen, pdfStrip is off while its group is on.
void BookmarkOptionsPage::updateEnabling()
{
    const bool on = m_create->isChecked();
    setEnabledAll({m_pdfGroup, m_imageGroup, m_root, m_collapse}, on);
    m_pdfStrip->setEnabled(on && m_pdfName->isChecked());
    m_imageStrip->setEnabled(on && m_imageName->isChecked());
}
