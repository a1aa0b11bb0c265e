/*
 * Collects a folder, a subfolder switch and a file-name filter for a folder search. The folder is
 * kept with '/' separators and a trailing '/', and is shown with native separators. Browse asks
 * UserPrompts for a folder, and OK first warns when no folder is set and then asks a yes-or-no
 * question built by folderSearchQuestion. Only after a yes does OK store the subfolder box's state
 * and the resolved filter. Until then folder(), includeSubfolders() and filter() keep the values
 * the constructor or the setters gave.
 */
#include "app/addfolderdialog.h"

#include "app/okcancelbuttons.h"
#include "app/userprompts.h"
#include "controls/readonlylineedit.h"
#include "filelist/foldersearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Empty text stays empty, so a folder never chosen still reads as empty in accept. "C:/Docs"
// becomes "C:/Docs/".
QString withTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace

// The home folder stands in when no documents location is known.
QString defaultSearchFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return withTrailingSeparator(QDir::fromNativeSeparators(documents));
}

AddFolderDialog::AddFolderDialog(UserPrompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("addFolderDialog"));
    setWindowTitle(tr("Select Folder"));

    auto* folderLabel = new QLabel(tr("Select folder:"), this);
    m_folderEdit = new ReadOnlyLineEdit(this);
    m_folderEdit->setObjectName(QStringLiteral("folderEdit"));
    m_folderEdit->setAccessibleName(tr("Select folder:"));
    m_folderEdit->setMinimumWidth(300);
    folderLabel->setBuddy(m_folderEdit);
    m_browse = new QPushButton(tr("Browse..."), this);
    m_browse->setObjectName(QStringLiteral("browseButton"));
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &AddFolderDialog::browse);

    m_subfoldersBox = new QCheckBox(tr("Include subfolder(s)"), this);
    m_subfoldersBox->setObjectName(QStringLiteral("subfoldersBox"));

    auto* filterLabel = new QLabel(tr("Filter:"), this);
    m_filterBox = new QComboBox(this);
    m_filterBox->setObjectName(QStringLiteral("filterBox"));
    m_filterBox->setEditable(true);
    // Typed text is not added to the list, so the entries stay those of folderFilterEntries.
    m_filterBox->setInsertPolicy(QComboBox::NoInsert);
    m_filterBox->addItems(folderFilterEntries());
    m_filterBox->setAccessibleName(tr("Filter:"));
    filterLabel->setBuddy(m_filterBox);
    auto* hint = new QLabel(tr("Support * and ? wide char"), this);

    const OkCancelButtons okCancel = makeOkCancelButtons(this);
    auto* buttons = okCancel.box;
    m_ok = okCancel.ok;
    m_cancel = okCancel.cancel;

    auto* grid = new QGridLayout(this);
    grid->addWidget(folderLabel, 0, 0, 1, 2);
    grid->addWidget(m_folderEdit, 1, 0);
    grid->addWidget(m_browse, 1, 1);
    grid->addWidget(m_subfoldersBox, 2, 0, 1, 2);
    grid->addWidget(filterLabel, 3, 0, 1, 2);
    grid->addWidget(m_filterBox, 4, 0);
    grid->addWidget(hint, 5, 0, 1, 2);
    // This empty row puts 8 pixels between the hint and the buttons.
    grid->setRowMinimumHeight(6, 8);
    grid->addWidget(buttons, 7, 0, 1, 2);
    setTabOrder(m_folderEdit, m_browse);
    setTabOrder(m_browse, m_subfoldersBox);
    setTabOrder(m_subfoldersBox, m_filterBox);
    setTabOrder(m_filterBox, m_ok);
    setTabOrder(m_ok, m_cancel);

    // The whole supported range is offered first.
    m_filterBox->setCurrentIndex(int(folderFilterEntries().size()) - 1);
    // Before OK, filter() gives the shown entry text, not the patterns it is later resolved to.
    m_filter = m_filterBox->currentText();
    // This sets the box to match the field's default.
    setIncludeSubfolders(true);
}

// The folder is stored as given, so callers pass it with its trailing separator, as browse does.
void AddFolderDialog::setFolder(const QString& folder)
{
    m_folder = folder;
    m_folderEdit->setText(QDir::toNativeSeparators(folder));
}

void AddFolderDialog::setIncludeSubfolders(bool on)
{
    m_subfolders = on;
    m_subfoldersBox->setChecked(on);
}

QString AddFolderDialog::filterText() const
{
    return m_filterBox->currentText();
}

void AddFolderDialog::browse()
{
    // The browser starts in the folder as chosen so far, without the trailing separator it is kept with.
    QString start = m_folder;
    // "/home/a/" starts as "/home/a". A root such as "/" or "C:/" keeps its separator.
    if (start.size() > 1 && start.endsWith(QLatin1Char('/')) && !QDir(start).isRoot())
        start.chop(1);
    const QString chosen = m_prompts.chooseFolder(this, tr("Select Folder"), QDir::toNativeSeparators(start));
    // A cancelled chooser returns empty text and leaves the folder as it was.
    if (chosen.isEmpty())
        return;
    setFolder(withTrailingSeparator(QDir::fromNativeSeparators(chosen)));
}

void AddFolderDialog::accept()
{
    if (m_folder.isEmpty()) {
        m_prompts.warn(this, tr("Please select a folder."));
        return;
    }
    const QString text = filterText();
    // A "no" keeps the dialog open with nothing stored.
    if (!m_prompts.askYesNo(this, folderSearchQuestion(text, QDir::toNativeSeparators(m_folder))))
        return;
    // The box is read only here, so a cancelled dialog leaves includeSubfolders() at its earlier
    // value.
    m_subfolders = m_subfoldersBox->isChecked();
    // A list entry stands for its patterns only while its text is what the box shows: text typed over a picked
    // entry is searched as typed, as the question just said.
    const int index = m_filterBox->findText(text, Qt::MatchExactly);
    // findText gives -1 when the text matches no entry, so typed text goes to
    // folderFilterForChoice with index -1.
    m_filter = folderFilterForChoice(index >= 0 ? index : -1, text);
    QDialog::accept();
}
