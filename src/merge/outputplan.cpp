/*
 * Predicts the merged output page by page without taking any page. planOutputPages counts the
 * padding PDF's pages when one is used. It then runs the shared sweep rules over a copy of the
 * list, with a PlanRecorder as the handler. The recorder appends one PlannedPage for each page the
 * rules would take, so the plan follows the merge's order.
 */
#include "outputplan.h"

#include "optionproblems.h"
#include "paddingdocument.h"
#include "sweeprules.h"

#include "pdf/pdfcomponent.h"

namespace {

// Records pages instead of taking them. No input is opened: an entry gives pages unless the shared rules already
// know it cannot (locked, missing, found unreadable when added).
class PlanRecorder : public SweepHandler
{
public:
    PlanRecorder(OutputPlan& map, const MergeOptions& options, int paddingPdfPages)
        : m_map(map), m_options(options), m_paddingPdfPages(paddingPdfPages)
    {}

    bool open(int, MergeFileItem&) override { return true; }

    bool addPdfPages(int index, MergeFileItem&, const QList<int>& pages) override
    {
        for (int page : pages)
            m_map.append({index, page});
        return true;
    }

    bool addImagePages(int index, MergeFileItem&, const QList<int>& pages) override
    {
        for (int page : pages)
            m_map.append({index, page});
        return true;
    }

    // Blank padding adds one page with page 0. A padding PDF adds all of its pages: with 3 pages
    // that is (-2,1), (-2,2), (-2,3). With 0 pages counted, nothing is added and the miss is
    // recorded.
    void addPadding(int) override
    {
        if (m_options.paddingType == PaddingKind::BlankPage) {
            m_map.append({PlannedPage::BlankPaddingPage, 0});
            return;
        }
        for (int page = 1; page <= m_paddingPdfPages; ++page)
            m_map.append({PlannedPage::PaddingPdfPage, page});
        m_paddingMissed = m_paddingMissed || m_paddingPdfPages == 0;
    }

    bool m_paddingMissed = false; // a padding file's pages were due but it gives none

    void merged(int, bool) override {}
    void failed(int, int, const QString&) override {}

private:
    OutputPlan& m_map;
    const MergeOptions& m_options;
    int m_paddingPdfPages;
};

} // namespace

int planOutputPages(const MergeFileList& list, const MergeOptions& options, OutputPlan& map, QStringList* problems)
{
    map.clear();
    int paddingPages = 0;
    QString paddingProblem;
    if (options.padOddDocuments && options.paddingType != PaddingKind::BlankPage) {
        // The padding file is loaded into a component of its own, only to read its page count, and
        // is removed again right after.
        if (auto pdf = PdfComponent::create()) {
            const int document = loadPaddingDocument(options, *pdf, paddingProblem);
            if (document != 0) {
                paddingPages = pdf->PageCount();
                pdf->RemoveDocument(document);
            }
        }
    }
    // runSweeps takes the list by non-const reference, so it is given a copy and the caller's list
    // stays as it was.
    MergeFileList working = list;
    PlanRecorder recorder(map, options, paddingPages);
    runSweeps(working, SweepSettings{options.imageDpi, options.padOddDocuments, options.firstTiffImageOnly}, recorder);
    if (problems) {
        problems->clear();
        // The padding problem is reported only when padding was due and gave no page. An unusable
        // padding file in a job that never pads therefore goes unreported.
        if (recorder.m_paddingMissed && !paddingProblem.isEmpty())
            problems->append(paddingProblem);
        const QString layoutProblem = pagesPerSheetProblem(options);
        if (!layoutProblem.isEmpty())
            problems->append(layoutProblem);
    }
    return int(map.size());
}
