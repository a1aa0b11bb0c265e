// The frame's commands that choose how pages are taken and run the merge.
#include "mainwindow.h"

#include "app/desktopactions.h"
#include "app/filelistmodel.h"
#include "app/listhistory.h"
#include "app/lockedentry.h"
#include "app/mergemethoddialog.h"
#include "app/mergeprogressdialog.h"
#include "app/resultcolumn.h"
#include "app/userprompts.h"
#include "controls/filetableview.h"
#include "filelist/fileprobe.h"
#include "filelist/passwordunlock.h"
#include "merge/mergejob.h"
#include "merge/mergereport.h"
#include "merge/outputplan.h"
#include "pdf/pdfcomponent.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

void MainWindow::chooseMergeMethod()
{
    // Only the first selected entry is changed, however many rows are selected.
    const int row = m_view->firstSelectedRow();
    if (row < 0 || row >= m_list.size())
        return;
    if (!m_list.at(row).Accessible) {
        if (!m_prompts.askYesNo(this, tr("%1 Do you want to enter its password now?").arg(lockedFileText())))
            return;
        enterPassword();
        if (row >= m_list.size() || !m_list.at(row).Accessible)
            return;
    }
    if (m_list.at(row).Method.Type == MergeMethodType::NotAvailable)
        return;

    MergeMethodDialog dialog(m_prompts, this);
    dialog.setMethod(m_list.at(row).Method);
    dialog.setPageCount(m_list.at(row).FilePageCount);
    if (dialog.exec() != QDialog::Accepted || row >= m_list.size())
        return;
    const ListHistory::Snapshot before = m_history->snapshot();
    MergeFileItem& item = m_list[row];
    item.Method = dialog.method();
    item.resetMixCursor();
    m_view->refreshRow(row);
    m_history->record(tr("Merge Method"), before);
}

void MainWindow::merge()
{
    if (findLockedEntry(*m_view) >= 0) {
        // The merge is not started afterwards: the person starts it again, and meets the next locked entry then.
        if (m_prompts.askYesNo(this, tr("%1 Do you want to enter its password now?").arg(lockedFileText())))
            enterPassword();
        return;
    }
    if (m_list.isEmpty()) {
        m_prompts.inform(this, tr("The list is empty: add the files to merge first."));
        return;
    }

    QString outputPath;
    for (;;) {
        outputPath = m_prompts.chooseFileToSave(
            m_view, tr("Save As"), m_recent.folderFor(RecentPlaces::Purpose::Output),
            tr("PDF Files") + QStringLiteral(" (*.pdf);;") + tr("All Files") + QStringLiteral(" (*)"),
            m_options.promptIfOutputExists);
        if (outputPath.isEmpty())
            return;
        // The file dialog asked about the name as typed; the merge writes it with ".pdf" appended, and replacing
        // that file must be confirmed as well.
        const QString written = ensurePdfExtension(outputPath);
        if (written == outputPath || !m_options.promptIfOutputExists || !QFileInfo::exists(written))
            break;
        if (m_prompts.message(m_view, QMessageBox::Warning,
                              tr("%1 already exists.\nDo you want to replace it?")
                                  .arg(QDir::toNativeSeparators(QFileInfo(written).fileName())),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
            break;
    }

    rememberFolder(RecentPlaces::Purpose::Output, outputPath);

    // Files saved again since they were added are taken as they are now, by the plan as by the merge.
    if (const auto pdf = PdfComponent::create()) {
        for (const qsizetype row : reprobeChangedEntries(m_list, *pdf))
            m_view->refreshRow(int(row));
    }

    MergeJob job;
    job.options = m_options;
    job.outputPath = outputPath;
    job.items = m_list;
    OutputPlan plan;
    job.totalPages = planOutputPages(m_list, m_options, plan);
    MergeProgressDialog dialog(std::move(job), m_view, m_prompts, this);
    dialog.exec();
    // The rows now say what became of each entry: their results are brought into view, however the merge ended.
    if (dialog.workerStarted())
        revealResultColumn(*m_view->listView());

    // Whether an output exists decides what the person is told: a Stop confirmed after the output was already in
    // place did not undo it.
    const MergeResult& result = dialog.result();
    switch (result.outcome) {
    case MergeOutcome::Stopped:
        m_prompts.inform(this, mergeSummary(result, dialog.job().items));
        return;
    case MergeOutcome::NothingAdded:
    case MergeOutcome::Failed:
        // A worker that never started has said so already.
        if (dialog.workerStarted() && !result.message.isEmpty())
            m_prompts.message(this,
                              result.outcome == MergeOutcome::Failed ? QMessageBox::Critical : QMessageBox::Warning,
                              result.message, QMessageBox::Ok, QMessageBox::Ok);
        return;
    case MergeOutcome::Written:
    case MergeOutcome::WrittenWithProblems:
        break;
    }
    showMergeSummary(result, dialog.job().items, dialog.job().outputPath);
}

void MainWindow::showMergeSummary(const MergeResult& result, const MergeFileList& merged, const QString& outputPath)
{
    const QString summary = mergeSummary(result, merged);
    QList<int> notMerged = result.failedIndexes + result.emptyIndexes;
    std::sort(notMerged.begin(), notMerged.end());
    bool asked = false;
    if (!notMerged.isEmpty()) {
        asked = true;
        if (m_prompts.message(this, QMessageBox::Warning,
                              summary + QStringLiteral("\n\n") + tr("Do you want to see them in the list?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes &&
            notMerged.constLast() < m_list.size()) {
            m_view->selectRows(notMerged);
            m_view->listView()->scrollTo(m_view->model()->index(notMerged.constFirst(), 0));
            revealResultColumn(*m_view->listView());
        }
    } else if (result.outcome == MergeOutcome::WrittenWithProblems) {
        asked = true;
        m_prompts.warn(this, summary);
    }
    if (!m_options.promptAfterMerge) {
        if (!asked && !result.skipped.isEmpty())
            m_prompts.inform(this, summary);
        return;
    }
    const QString question = tr("Do you want to open the folder of the output?");
    if (m_prompts.askYesNo(this, asked ? question : summary + QStringLiteral("\n\n") + question))
        m_desktop.reveal(outputPath);
}
