#include "app/options/bookmarkoptionspage.h"

#include "app/options/optioncontrols.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace OptionControls;

BookmarkOptionsPage::BookmarkOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Bookmark"))
{
    setObjectName(QStringLiteral("pageBookmark"));
    m_create = named(new QCheckBox(tr("Create bookmark to the output PDF file"), this), "createBookmarks");

    m_pdfGroup = named(new QGroupBox(tr("PDF file with &no bookmark"), this), "pdfGroup");
    m_pdfIgnore = named(new QRadioButton(tr("I&gnore"), m_pdfGroup), "pdfIgnore");
    m_pdfName = named(new QRadioButton(tr("&Use file name as bookmark"), m_pdfGroup), "pdfUseFileName");
    m_pdfStrip = named(new QCheckBox(tr("Rem&ove extension name"), m_pdfGroup), "pdfRemoveExtension");
    auto* pdfLayout = new QVBoxLayout(m_pdfGroup);
    pdfLayout->addWidget(m_pdfIgnore);
    pdfLayout->addWidget(m_pdfName);
    pdfLayout->addWidget(m_pdfStrip);

    m_imageGroup = named(new QGroupBox(tr("&Image file"), this), "imageGroup");
    m_imageIgnore = named(new QRadioButton(tr("Igno&re"), m_imageGroup), "imageIgnore");
    m_imageName = named(new QRadioButton(tr("U&se file name as bookmark"), m_imageGroup), "imageUseFileName");
    m_imageStrip = named(new QCheckBox(tr("Rem&ove extension name"), m_imageGroup), "imageRemoveExtension");
    auto* imageLayout = new QVBoxLayout(m_imageGroup);
    imageLayout->addWidget(m_imageIgnore);
    imageLayout->addWidget(m_imageName);
    imageLayout->addWidget(m_imageStrip);

    m_root = named(new QCheckBox(tr("Use &file name as root bookmark"), this), "fileNameAsRoot");
    m_collapse = named(new QCheckBox(tr("&Collapse top level bookmarks"), this), "collapseTopLevel");
    // Neither depends on the bookmarks named after the files: an input's own bookmarks follow its pages wherever
    // they go, and the contents page lists every file.
    m_keepOwn = named(new QCheckBox(tr("&Keep the files' own bookmarks"), this), "keepFileBookmarks");
    m_keepOwn->setToolTip(tr("Each file's bookmarks go with its pages, nested under the file's bookmark when it "
                             "has one, also when pages are mixed or repeated."));
    m_contents = named(new QCheckBox(tr("Add a con&tents page"), this), "addContentsPage");
    m_contents->setToolTip(tr("A list of the files at the front of the output, each with the page it starts on."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_create);
    // The rule the merge follows, said where the option is chosen rather than found out from the output.
    m_ruleNote = named(new QLabel(tr("Bookmarks are not added when a file in the list has its pages mixed or "
                                     "repeated."),
                                  this),
                       "bookmarkRuleNote");
    m_ruleNote->setWordWrap(true);
    m_ruleNote->setIndent(fontMetrics().averageCharWidth() * 4);
    layout->addWidget(m_ruleNote);
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_pdfGroup);
    groups->addWidget(m_imageGroup);
    layout->addLayout(groups);
    layout->addWidget(m_root);
    layout->addWidget(m_collapse);
    layout->addWidget(m_keepOwn);
    layout->addWidget(m_contents);
    layout->addStretch();

    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{m_create, m_pdfName, m_imageName})
        connect(button, &QAbstractButton::toggled, this, &BookmarkOptionsPage::updateEnabling);
    m_pdfIgnore->setChecked(true);
    m_imageIgnore->setChecked(true);
    updateEnabling();
}

void BookmarkOptionsPage::updateEnabling()
{
    const bool on = m_create->isChecked();
    setEnabledAll({m_pdfGroup, m_imageGroup, m_root, m_collapse}, on);
    m_pdfStrip->setEnabled(on && m_pdfName->isChecked());
    m_imageStrip->setEnabled(on && m_imageName->isChecked());
}

void BookmarkOptionsPage::showOptions(const MergeOptions& options)
{
    m_create->setChecked(options.createBookmarks);
    (options.namePdfWithoutBookmarks ? m_pdfName : m_pdfIgnore)->setChecked(true);
    m_pdfStrip->setChecked(options.stripPdfExtension);
    (options.nameImageFiles ? m_imageName : m_imageIgnore)->setChecked(true);
    m_imageStrip->setChecked(options.stripImageExtension);
    m_root->setChecked(options.fileNameAsRoot);
    m_collapse->setChecked(options.collapseTopLevel);
    m_keepOwn->setChecked(options.keepFileBookmarks);
    m_contents->setChecked(options.addContentsPage);
    updateEnabling();
}

bool BookmarkOptionsPage::storeOptions(MergeOptions& options)
{
    options.createBookmarks = m_create->isChecked();
    options.namePdfWithoutBookmarks = m_pdfName->isChecked();
    options.stripPdfExtension = m_pdfStrip->isChecked();
    options.nameImageFiles = m_imageName->isChecked();
    options.stripImageExtension = m_imageStrip->isChecked();
    options.fileNameAsRoot = m_root->isChecked();
    options.collapseTopLevel = m_collapse->isChecked();
    options.keepFileBookmarks = m_keepOwn->isChecked();
    options.addContentsPage = m_contents->isChecked();
    return true;
}
