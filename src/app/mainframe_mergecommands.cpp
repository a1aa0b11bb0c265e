// The frame's commands that choose how pages are taken and run the merge.
#include "mainframe.h"

#include "app/desktopactions.h"
#include "app/dialogmergemethod.h"
#include "app/dialogprogress.h"
#include "app/mergecommand.h"
#include "app/userprompts.h"
#include "merge/mergejob.h"
#include "merge/previewpagemap.h"

#include <QDir>
#include <QFileInfo>

void CMainFrame::chooseMergeMethod()
{
    // Only the first selected entry is changed, however many rows are selected.
    const int row = m_view->firstSelectedRow();
    if (row < 0 || row >= m_list.size())
        return;
    if (m_list.at(row).Accessible == 0) {
        if (!m_prompts.askYesNo(this, tr("This file is locked, please enter password at first.")))
            return;
        enterPassword();
        if (row >= m_list.size() || m_list.at(row).Accessible == 0)
            return;
    }
    if (m_list.at(row).Method.Type == MergeMethodType::NotAvailable)
        return;

    CDialogMergeMethod dialog(m_prompts, this);
    dialog.setMethod(m_list.at(row).Method);
    if (dialog.exec() != QDialog::Accepted || row >= m_list.size())
        return;
    CMergeFileItem& item = m_list[row];
    item.Method = dialog.method();
    item.resetMixCursor();
    m_view->refreshRow(row);
}

void CMainFrame::merge()
{
    if (FindLockedEntry(*m_view) >= 0) {
        // The merge is not started afterwards: the person starts it again, and meets the next locked entry then.
        if (m_prompts.askYesNo(this, tr("This file is locked, please enter password at first.")))
            enterPassword();
        return;
    }
    if (m_list.isEmpty())
        return;

    QString outputPath;
    for (;;) {
        outputPath = m_prompts.chooseFileToSave(m_view, tr("Save As"), QString(),
                                                tr("PDF Files") + QStringLiteral(" (*.pdf);;") + tr("All Files") +
                                                    QStringLiteral(" (*)"),
                                                m_options.promptIfOutputExists);
        if (outputPath.isEmpty())
            return;
        // The file dialog asked about the name as typed; the merge writes it with ".pdf" appended, and replacing
        // that file must be confirmed as well.
        const QString written = EnsurePdfExtension(outputPath);
        if (written == outputPath || !m_options.promptIfOutputExists || !QFileInfo::exists(written))
            break;
        if (m_prompts.message(m_view, QMessageBox::Warning,
                              tr("%1 already exists.\nDo you want to replace it?")
                                  .arg(QDir::toNativeSeparators(QFileInfo(written).fileName())),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
            break;
    }

    CDialogProgress dialog(m_prompts, this);
    dialog.m_outputPath = outputPath;
    dialog.m_items = m_list;
    dialog.m_options = m_options;
    dialog.m_listView = m_view;
    PreviewPageMap plan;
    dialog.m_totalPages = PlanOutputPages(m_list, m_options, plan);
    dialog.exec();

    // Whether an output exists decides what the person is told: a Stop confirmed after the output was already in
    // place did not undo it.
    const MergeResult& result = dialog.result();
    switch (result.outcome) {
    case MergeOutcome::Stopped:
        m_prompts.inform(this, tr("User cancel the process!"));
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
    // Entries that failed show in the list; options that could not be applied show nowhere else.
    if (!result.problems.isEmpty())
        m_prompts.warn(this, tr("The output was written, but not every option could be applied:") +
                                 QStringLiteral("\n\n") + result.problems.join(QLatin1Char('\n')));
    if (m_options.promptAfterMerge &&
        m_prompts.askYesNo(this, tr("Merge the PDF documents finished.\r\n\r\nDo you want to open the directory?")))
        m_desktop.reveal(dialog.m_outputPath);
}
