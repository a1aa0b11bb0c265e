// The frame's commands that bring files into the list, take lists in and out, and unlock entries.
#include "mainwindow.h"

#include "app/addfolderdialog.h"
#include "app/foldersearchdialog.h"
#include "app/listhistory.h"
#include "app/passworddialog.h"
#include "app/userprompts.h"
#include "filelist/listfile.h"
#include "filelist/passwordunlock.h"
#include "pdf/pdfcomponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The filter shared by the import and export dialogs: a translated label followed by the list
// pattern.
QString listFileFilter()
{
    return QCoreApplication::translate("MainWindow", "PDF lists") + QStringLiteral(" (*.lis)");
}

// A chosen name without an extension gets the list files' own.
QString withListExtension(const QString& path)
{
    // Empty text, a name with any suffix, and a name ending in a dot are returned as they are; the
    // dot test keeps "jobs." from becoming "jobs..lis", since its suffix is empty. "jobs" becomes
    // "jobs.lis", "jobs.txt" stays.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty() || QFileInfo(path).fileName().endsWith(u'.'))
        return path;
    return path + QStringLiteral(".lis");
}

} // namespace

void MainWindow::addFolder()
{
    AddFolderDialog chooser(m_prompts, this);
    const QString lastFolder = m_recent.folderFor(RecentPlaces::Purpose::AddFolder);
    // The folder last used for this command, while it still exists as a folder; otherwise the
    // default search folder.
    chooser.setFolder(!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir() ? lastFolder : defaultSearchFolder());
    chooser.setIncludeSubfolders(true);
    if (chooser.exec() != QDialog::Accepted)
        return;
    // Remembered as soon as the chooser is confirmed, so a search that is cancelled later still
    // leaves the folder remembered.
    rememberFolder(RecentPlaces::Purpose::AddFolder, chooser.folder(), true);

    // Snapshot and row count are taken before the search adds anything: the snapshot is what undo
    // returns to, the count is where a cancel cuts the list back to.
    const ListHistory::Snapshot snapshot = m_history->snapshot();
    const qsizetype before = m_list.size();
    // The engine is only tested for here; without one no search runs, yet the view is refilled and
    // the history recorded below all the same.
    const std::unique_ptr<PdfComponent> engine = PdfComponent::create();
    if (!engine) {
        m_prompts.reportEngineUnavailable(this);
    } else {
        FolderSearchRequest request;
        request.Folder = chooser.folder();
        request.Filter = chooser.filter();
        request.IncludeSubfolders = chooser.includeSubfolders();
        // The search dialog is given the list itself and appends the files it finds to its end.
        FolderSearchDialog search(request, m_list, m_prompts, this);
        // The search has ended by the time exec() returns, whichever way it ended.
        if (search.exec() != QDialog::Accepted && m_list.size() > before)
            m_list.removeRange(before, m_list.size() - before);
    }
    m_view->refill();
    m_history->record(tr("Add Files from Folder"), snapshot);
}

void MainWindow::importList()
{
    // Opens in the folder last used for list files.
    QString path = m_prompts.chooseFileToOpen(this, tr("Import List"), m_recent.folderFor(RecentPlaces::Purpose::Lists),
                                              listFileFilter());
    if (path.isEmpty())
        return;
    // A name typed without its extension finds the list file that has it.
    const QString withExtension = withListExtension(path);
    // The name as typed wins when it exists; "jobs" is replaced by "jobs.lis" only when "jobs" is
    // missing and "jobs.lis" exists.
    if (!QFileInfo::exists(path) && QFileInfo::exists(withExtension))
        path = withExtension;
    importListFrom(path);
}

void MainWindow::importListFrom(const QString& path)
{
    const ListHistory::Snapshot before = m_history->snapshot();
    // loadList fills m_list; only a successful load remembers the file, refills the view and makes
    // an undo step, the failures just report and leave the view alone.
    switch (loadList(path, m_list)) {
    case LoadListResult::Loaded:
        rememberList(path);
        m_view->refill();
        m_history->record(tr("Import List"), before);
        return;
    case LoadListResult::EngineUnavailable:
        m_prompts.reportEngineUnavailable(this);
        return;
    case LoadListResult::Unreadable:
        m_prompts.message(this, QMessageBox::Critical,
                          tr("The list file \"%1\" cannot be read.").arg(QDir::toNativeSeparators(path)),
                          QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
}

void MainWindow::exportList()
{
    const QString lastFolder = m_recent.folderFor(RecentPlaces::Purpose::Lists);
    // The suggested name goes into the last list folder when one is remembered, otherwise it is
    // passed bare.
    const QString suggested = tr("New File List") + QStringLiteral(".lis");
    const QString chosen = m_prompts.chooseFileToSave(
        this, tr("Export List"), lastFolder.isEmpty() ? suggested : QDir(lastFolder).filePath(suggested),
        listFileFilter(), true);
    if (chosen.isEmpty())
        return;
    // The dialog confirmed replacing the name it was given; the extension added here may name another file.
    const QString path = withListExtension(chosen);
    // A second question only when the added extension changed the name and that file exists; No
    // ends the command with nothing written.
    if (path != chosen && QFileInfo::exists(path) &&
        !m_prompts.askYesNo(this, tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName())))
        return;
    if (!saveList(path, m_list)) {
        m_prompts.message(this, QMessageBox::Critical,
                          tr("The list file \"%1\" cannot be written.").arg(QDir::toNativeSeparators(path)),
                          QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Remembered only after the write succeeded.
    rememberList(path);
}

void MainWindow::enterPassword()
{
    // Only the first selected row is unlocked; nothing happens without a selection or when that
    // entry is already accessible.
    const int row = m_view->firstSelectedRow();
    if (row < 0 || row >= m_list.size() || m_list.at(row).Accessible)
        return;
    DialogPasswordPrompt prompt(this);
    // unlockEntry changes the entry in the list in place, so the snapshot must be taken before it.
    const ListHistory::Snapshot before = m_history->snapshot();
    switch (unlockEntry(m_list[row], prompt)) {
    case UnlockResult::EngineUnavailable:
        m_prompts.reportEngineUnavailable(this);
        return;
    // Nothing changed: no refresh and no undo step.
    case UnlockResult::NotLocked:
    case UnlockResult::Cancelled:
        return;
    case UnlockResult::Unlocked:
    case UnlockResult::ProbeFailed:
        // Either way the entry changed: its row and its page picture show what it is now.
        m_view->refreshRow(row);
        m_view->showItemPreview(row);
        m_history->record(tr("Unlock"), before);
        return;
    }
}
