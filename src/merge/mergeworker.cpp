#include "mergeworker.h"

#include "bookmarkoutline.h"
#include "mergereport.h"
#include "outputpasses.h"
#include "paddingdocument.h"
#include "sweeprules.h"

#include "filelist/fileprobe.h"
#include "pdf/pdfcomponent.h"
#include "platform/productinfo.h"
#include "platform/safeoutputfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// "Merged failed! Error code :101", as lists have always shown it, then why.
QString failureText(int code, const QString& reason)
{
    QString text = QCoreApplication::translate("MergeWorker", "Merged failed! Error code :") + QString::number(code);
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return text;
}

QString engineReason(int code)
{
    switch (code) {
    case PdfErrorCode::CannotRead:
        return QCoreApplication::translate("MergeWorker", "an input file could not be read, or changed while merging");
    case PdfErrorCode::CannotWrite:
        return QCoreApplication::translate("MergeWorker", "the file cannot be written");
    default:
        return QCoreApplication::translate("MergeWorker", "the PDF engine reported error %1").arg(code);
    }
}

} // namespace

MergeWorker::MergeWorker(MergeJob job, MergeControl& control, QObject* parent)
    : QObject(parent), m_job(std::move(job)), m_control(control)
{}

// Takes the pages the sweep rules decide into the output document and reports every visit.
class MergeWorker::Sweeper : public SweepHandler
{
public:
    Sweeper(MergeWorker& worker, PdfComponent& pdf, int output) : m_worker(worker), m_pdf(pdf), m_output(output)
    {
        m_firstOutputPage.fill(0, worker.m_job.items.size());
        m_outlines.resize(worker.m_job.items.size());
    }

    double m_defaultPageWidth = 0;
    double m_defaultPageHeight = 0;
    int m_paddingDocument = 0;    // loaded once for the whole job, 0 when it did not load
    bool m_paddingMissed = false; // a padding file's pages were due but it gave none
    int m_counter = 0;            // pages added to the output so far
    bool m_cutShort = false;      // a stop came in the middle of an entry's pages
    int m_failedEntries = 0;
    QList<int> m_failedIndexes;
    QMap<int, EntryFailure> m_failures;
    QList<int> m_firstOutputPage;
    OutputPlan m_pageSources;     // where each output page came from
    QList<PdfOutline> m_outlines; // each entry's own outline, read while its file is loaded

    bool proceed() override
    {
        m_engineReason.clear();
        return m_worker.m_control.checkpoint();
    }

    bool open(int index, MergeFileItem& item) override
    {
        if (isPdfEntry(item)) {
            m_pdf.SetAdvancePassword(item.FilePassword);
            const int loaded = m_pdf.LoadFromFile(item.FilePath);
            noteEngineReason();
            m_pdf.SetAdvancePassword(QString());
            if (loaded != 1)
                return false;
            item.DocumentId = m_pdf.SelectedDocument();
            // The pages are taken from the file as it is now, even if it changed after it was planned.
            const int pages = m_pdf.PageCount();
            if (pages != item.FilePageCount) {
                item.FilePageCount = pages;
                item.resetMixCursor();
            }
            if (item.DocumentId != 0 && m_worker.m_job.options.keepFileBookmarks)
                m_outlines[index] = m_pdf.GetOutlines(item.DocumentId);
            return item.DocumentId != 0;
        }
        m_pdf.CompressImages(PdfCompression::On);
        item.ImageId = m_pdf.AddImageFromFile(item.FilePath, 0);
        noteEngineReason();
        return item.ImageId != 0;
    }

    bool addPdfPages(int index, MergeFileItem& item, const QList<int>& pages) override
    {
        m_pdf.SelectDocument(m_output);
        const int before = m_pdf.PageCount();
        // A long file is copied a slice at a time, so that a pause or a stop is seen within it too. A stop
        // leaves the slices copied so far: nothing of this merge is written.
        bool copied = true;
        for (qsizetype first = 0; copied && first < pages.size(); first += pagesBetweenStopChecks) {
            if (first > 0 && !m_worker.m_control.checkpoint()) {
                m_cutShort = true;
                return true;
            }
            copied = m_pdf.copyPages(item.DocumentId, pages.mid(first, pagesBetweenStopChecks)) == 1;
        }
        noteEngineReason();
        return keepAppended(index, before, copied, pages);
    }

    bool addImagePages(int index, MergeFileItem& item, const QList<int>& pages) override
    {
        m_pdf.SelectDocument(m_output);
        const int before = m_pdf.PageCount();
        for (int page : pages) {
            if (!addImagePage(item, page)) {
                // All or nothing, as for the pages of a PDF.
                m_pdf.SelectDocument(m_output);
                if (m_pdf.PageCount() > before)
                    m_pdf.DeletePages(before + 1, m_pdf.PageCount() - before);
                return false;
            }
        }
        noteAdded(index, int(pages.size()));
        for (int page : pages)
            m_pageSources.append({index, page});
        return true;
    }

    void addPadding(int) override
    {
        m_pdf.SelectDocument(m_output);
        if (m_worker.m_job.options.paddingType == PaddingKind::BlankPage) {
            const int page = m_pdf.NewPage();
            if (page != 0 && m_pdf.SelectPage(page) == 1 &&
                m_pdf.SetPageDimensions(m_defaultPageWidth, m_defaultPageHeight) == 1) {
                ++m_counter;
                m_pageSources.append({PlannedPage::BlankPaddingPage, 0});
            } else if (page != 0) {
                m_pdf.DeletePages(page, 1);
            }
            return;
        }
        if (m_paddingDocument == 0) {
            m_paddingMissed = true;
            return;
        }
        const int before = m_pdf.PageCount();
        keepAppended(-1, before, m_pdf.MergeDocument(m_paddingDocument) == 1, {});
    }

    void merged(int index, bool isImage) override
    {
        if (m_cutShort)
            return; // stopped half-way through this entry: it is not merged
        // A range may name no page the file has: the entry was read, but nothing of it is in the output.
        if (m_firstOutputPage.value(index) == 0)
            emit m_worker.entryReported(index, notMergedText(MergeOutcome::Written), MergeFileItem::IconMergeFailed);
        else
            emit m_worker.entryReported(index, QCoreApplication::translate("MergeWorker", "Merged OK"),
                                        isImage ? MergeFileItem::IconImageMerged : MergeFileItem::IconPdfMerged);
        if (m_counter > m_worker.m_job.totalPages) {
            // The plan cannot foresee everything (a file changed since it was planned): the bar grows rather
            // than the count passing its total.
            m_worker.m_job.totalPages = m_counter;
            emit m_worker.progressRangeChanged(0, m_counter);
        }
        // An entry's last visit is always shown with its count, so that the window agrees with the entry's row;
        // only the turns of mixing entries are thinned out.
        const bool entryDone = m_working && index >= 0 && index < m_working->size() && (*m_working)[index].Finished;
        reportProgress(entryDone);
        releaseIfFinished(index);
    }

    // Shows the page count at most a few times a second: a merge of many short turns would otherwise spend a
    // good part of its time formatting and queueing texts nobody can read that fast. A count marked `last` is
    // always shown, and the first one at once.
    void reportProgress(bool last)
    {
        if (m_counter == m_shownCounter)
            return;
        if (!last && m_sinceShown.isValid() && m_sinceShown.elapsed() < progressIntervalMs)
            return;
        m_sinceShown.start();
        m_shownCounter = m_counter;
        emit m_worker.statusChanged(mergingPageStatus(m_counter, m_worker.m_job.totalPages));
        emit m_worker.progressChanged(m_counter);
    }

    void failed(int index, int code, const QString& reason) override
    {
        ++m_failedEntries;
        m_failedIndexes.append(index);
        QString why = reason.isEmpty() ? m_engineReason : reason;
        if (why.isEmpty())
            why = unreadableReason(m_worker.m_job.items.at(index));
        m_failures.insert(index, EntryFailure{code, why});
        emit m_worker.entryReported(index, failureText(code, why), MergeFileItem::IconMergeFailed);
        releaseIfFinished(index);
    }

    // A finished entry gives no more pages: its document goes at once rather than at the end, so that a merge
    // of thousands of files does not hold all of them (5,000 one-page files held 1.7 GB). The pages copied from
    // it read their data from its file when the output is saved, which the engine keeps readable for them.
    // When the process ends right after the job, the first few finished documents are simply kept: taking a
    // large document apart costs about a third of the time of merging two 2,000-page files.
    void releaseIfFinished(int index)
    {
        if (!m_working || index < 0 || index >= m_working->size())
            return;
        MergeFileItem& item = (*m_working)[index];
        if (!item.Finished || item.DocumentId == 0)
            return;
        if (m_worker.m_job.leaveDocumentsLoaded && m_finishedKept < finishedKeptLimit) {
            ++m_finishedKept;
            return;
        }
        m_pdf.RemoveDocument(item.DocumentId);
        item.DocumentId = 0;
    }

    MergeFileList* m_working = nullptr; // the entries as the sweeps change them
    static constexpr int finishedKeptLimit = 32;
    int m_finishedKept = 0;

private:
    // Keeps why the engine's last call failed, before a clean-up call clears it.
    void noteEngineReason()
    {
        if (m_pdf.LastErrorCode() != PdfErrorCode::None)
            m_engineReason = m_pdf.LastErrorText();
    }

    // Why an entry the rules knew to be unreadable is: its file is asked again, since the list keeps no reason.
    QString unreadableReason(const MergeFileItem& item)
    {
        MergeFileItem probed = item;
        QString reason;
        probeFile(item.FilePassword, item.FilePath, probed, m_pdf, &reason);
        return reason;
    }

    // Appends a page showing page `page` (1-based) of the entry's image file: the image loaded when the entry was
    // opened for page 1, the others loaded as they are needed.
    bool addImagePage(MergeFileItem& item, int page)
    {
        const int image = page == 1 ? item.ImageId : m_pdf.AddImageFromFile(item.FilePath, page - 1);
        if (image == 0 || m_pdf.SelectImage(image) != 1) {
            noteEngineReason();
            return false;
        }
        // One pixel is one point at 300 dots per inch. Computed wide: a large image at a low resolution would
        // overflow 32 bits.
        const qint64 dpi = m_worker.m_job.options.imageDpi;
        const double width = double(std::max<qint64>(qint64(m_pdf.ImageWidth()) * 300 / dpi, 1));
        const double height = double(std::max<qint64>(qint64(m_pdf.ImageHeight()) * 300 / dpi, 1));
        m_pdf.SelectDocument(m_output);
        const int added = m_pdf.NewPage();
        if (added == 0)
            return false;
        if (m_pdf.SelectPage(added) != 1 || m_pdf.SetPageDimensions(width, height) != 1 ||
            m_pdf.DrawImage(0, height, width, height) != 1) {
            noteEngineReason();
            m_pdf.DeletePages(added, 1);
            return false;
        }
        return true;
    }

    static constexpr qint64 progressIntervalMs = 100;

    void noteAdded(int index, int pages)
    {
        if (index >= 0 && pages > 0 && m_firstOutputPage[index] == 0)
            m_firstOutputPage[index] = m_counter + 1;
        m_counter += std::max(pages, 0);
    }

    // A copy that failed half-way (a source file changed on disk) may have appended pages whose data cannot be
    // read: they go again, so the output holds only what was reported merged.
    // `pages` are the pages of the entry's file that were asked for, in order.
    bool keepAppended(int index, int before, bool copied, const QList<int>& pages)
    {
        const int appended = m_pdf.PageCount() - before;
        if (!copied) {
            if (appended > 0)
                m_pdf.DeletePages(before + 1, appended);
            return false;
        }
        noteAdded(index, appended);
        // A file that changed since it was planned may give fewer pages than asked: then which is which is not
        // known, and no bookmark of its own is pointed at them.
        for (int i = 0; i < appended; ++i) {
            const bool known = appended == pages.size();
            m_pageSources.append({index < 0 ? std::int32_t(PlannedPage::PaddingPdfPage) : index,
                                  known ? pages.at(i) : (index < 0 ? i + 1 : 0)});
        }
        return true;
    }

    MergeWorker& m_worker;
    PdfComponent& m_pdf;
    int m_output;
    QString m_engineReason; // why the engine failed during the current visit
    int m_shownCounter = -1;
    QElapsedTimer m_sinceShown;
};

void MergeWorker::run()
{
    m_result = MergeResult{};
    try {
        runJob();
    } catch (...) {
        m_result.outcome = MergeOutcome::Failed;
        m_result.message = tr("The merge failed unexpectedly; no output was written.");
    }
    emit finished(m_result);
}

void MergeWorker::runJob()
{
    emit captionChanged(tr("Merging files..."));
    if (m_job.items.isEmpty()) {
        m_result.outcome = MergeOutcome::NothingAdded;
        m_result.message = tr("The list is empty: no output was written.");
        return;
    }
    std::shared_ptr<PdfComponent> pdf = m_job.engine ? m_job.engine : std::shared_ptr(PdfComponent::create());
    if (!pdf) {
        m_result.outcome = MergeOutcome::Failed;
        m_result.message = tr("The PDF engine could not be started (error code 100); no output was written.");
        return;
    }
    // Settled before any work: a protected output is written protected or not at all, and an output that cannot
    // be written (a missing folder, a device, a pipe) is said at once. Writing to a link writes the regular file
    // it leads to.
    const QString chosenName = QFileInfo(m_job.outputPath).fileName(); // the root bookmark's title
    if (const QString problem = securityOptionsProblem(m_job.options); !problem.isEmpty()) {
        m_result.outcome = MergeOutcome::Failed;
        m_result.message = tr("The output was not protected: %1. No output was written.").arg(problem);
        return;
    }
    const OutputTarget target = resolveOutputTarget(m_job.outputPath);
    if (!target.problem.isEmpty()) {
        m_result.outcome = MergeOutcome::Failed;
        const QString path = QDir::toNativeSeparators(m_job.outputPath);
        m_result.message =
            target.folderProblem
                ? tr("Cannot write in the folder of %1: %2. No output was written.").arg(path, target.problem)
                : tr("The output %1 cannot be written: %2. No output was written.").arg(path, target.problem);
        return;
    }
    m_job.outputPath = target.path;

    const int output = pdf->NewDocument();
    if (output == 0) {
        m_result.outcome = MergeOutcome::Failed;
        m_result.message = tr("The output document could not be created; no output was written.");
        return;
    }
    Sweeper sweeper(*this, *pdf, output);
    pdf->SelectDocument(output);
    sweeper.m_defaultPageHeight = pdf->PageHeight();
    sweeper.m_defaultPageWidth = pdf->PageWidth();

    const MergeOptions& options = m_job.options;
    QString paddingProblem;
    sweeper.m_paddingDocument = loadPaddingDocument(options, *pdf, paddingProblem);
    pdf->SelectDocument(output);

    emit progressRangeChanged(0, m_job.totalPages);
    emit progressChanged(0);

    MergeFileList working = m_job.items;
    sweeper.m_working = &working;
    const bool completed = runSweeps(
        working, SweepSettings{options.imageDpi, options.padOddDocuments, options.firstTiffImageOnly}, sweeper);
    if (completed)
        sweeper.reportProgress(true);
    m_result.pagesAdded = sweeper.m_counter;
    m_result.failedEntries = sweeper.m_failedEntries;
    m_result.failedIndexes = sweeper.m_failedIndexes;
    m_result.failures = sweeper.m_failures;
    std::sort(m_result.failedIndexes.begin(), m_result.failedIndexes.end());
    for (int index = 0; index < sweeper.m_firstOutputPage.size(); ++index) {
        if (sweeper.m_firstOutputPage.at(index) == 0 && !m_result.failedIndexes.contains(index))
            m_result.emptyIndexes.append(index);
    }

    // What is still loaded (entries the sweeps did not finish, the padding file) goes with the output.
    auto releaseDocuments = [&] {
        if (m_job.leaveDocumentsLoaded)
            return;
        for (const MergeFileItem& item : std::as_const(working)) {
            if (item.DocumentId != 0)
                pdf->RemoveDocument(item.DocumentId);
        }
        if (sweeper.m_paddingDocument != 0)
            pdf->RemoveDocument(sweeper.m_paddingDocument);
        pdf->RemoveDocument(output);
    };

    if (!completed || !m_control.checkpoint()) {
        releaseDocuments();
        m_result.outcome = MergeOutcome::Stopped;
        m_result.message = mergeSummary(m_result, m_job.items);
        return;
    }
    if (sweeper.m_counter == 0) {
        releaseDocuments();
        m_result.outcome = MergeOutcome::NothingAdded;
        m_result.message = tr("No page could be taken from the files in the list; no output was written.");
        return;
    }

    // Said before the options are applied, as it always was: they are part of writing the output.
    emit statusChanged(tr("Saving file..."));
    pdf->SelectDocument(output);
    pdf->DeletePages(1, 1); // the empty page the new document started with
    pdf->SetInformation(PdfInformation::Creator, ProductInfo::creatorText());
    pdf->SetInformation(PdfInformation::Producer, ProductInfo::creatorText());

    // The options are applied to the document in memory and it is written once, encrypted in that same save.
    emit progressRangeChanged(0, 6);
    PassContext context{*pdf,
                        output,
                        chosenName,
                        m_job.options,
                        m_job.items,
                        sweeper.m_firstOutputPage,
                        sweeper.m_pageSources,
                        sweeper.m_outlines};
    // Inside the long passes too, a pause holds the worker and a stop ends it.
    context.proceed = [this] { return m_control.checkpoint(); };
    const PassRunResult passes = runOutputPasses(context, [this](int position) {
        emit progressChanged(position);
        return m_control.checkpoint();
    });
    if (passes.stopped || !m_control.checkpoint()) {
        releaseDocuments();
        m_result.outcome = MergeOutcome::Stopped;
        m_result.message = mergeSummary(m_result, m_job.items);
        return;
    }
    if (passes.securityFailed) {
        releaseDocuments();
        m_result.outcome = MergeOutcome::Failed;
        m_result.message = tr("%1. No output was written.").arg(passes.problems.last());
        return;
    }
    if (sweeper.m_paddingMissed && !paddingProblem.isEmpty())
        m_result.problems.append(paddingProblem);
    m_result.problems += passes.problems;
    if (const QString dropped = droppedBookmarksText(context); !dropped.isEmpty())
        m_result.skipped << dropped;

    pdf->SelectDocument(output);
    // A large output takes a while to write: its progress is shown, and a stop ends it with nothing written.
    emit progressRangeChanged(0, 100);
    emit progressChanged(0);
    pdf->setSaveProgress([this](int percent) {
        emit progressChanged(percent);
        return m_control.checkpoint();
    });
    const int saved = pdf->SaveToFile(m_job.outputPath);
    const int saveError = pdf->LastErrorCode();
    const QString saveReason = pdf->LastErrorText();
    pdf->setSaveProgress({});
    releaseDocuments();
    if (saved != 1 && m_control.stopRequested()) {
        m_result.outcome = MergeOutcome::Stopped;
        m_result.message = mergeSummary(m_result, m_job.items);
        return;
    }
    if (saved != 1) {
        m_result.outcome = MergeOutcome::Failed;
        const QString reason = saveReason.isEmpty() ? engineReason(saveError) : saveReason;
        m_result.message = tr("The output %1 could not be written: %2. No output was written.")
                               .arg(QDir::toNativeSeparators(m_job.outputPath), reason);
        return;
    }

    const bool clean =
        m_result.failedIndexes.isEmpty() && m_result.emptyIndexes.isEmpty() && m_result.problems.isEmpty();
    m_result.outcome = clean ? MergeOutcome::Written : MergeOutcome::WrittenWithProblems;
    m_result.message = mergeSummary(m_result, m_job.items);
}
