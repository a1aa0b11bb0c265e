#include "outputplan.h"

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

    bool addPdfPages(int index, MergeFileItem&, const QList<int>& pages, const QString&) override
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

    void addPadding(int) override
    {
        if (m_options.paddingType == 0) {
            m_map.append({PlannedPage::BlankPaddingPage, 0});
            return;
        }
        for (int page = 1; page <= m_paddingPdfPages; ++page)
            m_map.append({PlannedPage::PaddingPdfPage, page});
    }

    void merged(int, bool) override {}
    void failed(int, int) override {}

private:
    OutputPlan& m_map;
    const MergeOptions& m_options;
    int m_paddingPdfPages;
};

int paddingPdfPageCount(const MergeOptions& options, PdfComponent& pdf)
{
    if (options.paddingFile.isEmpty())
        return 0;
    // The merge opens the padding file with its password, so the plan must too, or a protected padding file
    // would count no pages here and all its pages in the output.
    pdf.SetAdvancePassword(options.paddingFilePassword);
    const int loaded = pdf.LoadFromFile(options.paddingFile);
    pdf.SetAdvancePassword(QString());
    if (loaded != 1)
        return 0;
    const int document = pdf.SelectedDocument();
    const int pages = pdf.PageCount();
    pdf.RemoveDocument(document);
    return pages;
}

} // namespace

int planOutputPages(const MergeFileList& list, const MergeOptions& options, OutputPlan& map)
{
    map.clear();
    int paddingPages = 0;
    if (options.padOddDocuments && options.paddingType != 0) {
        if (auto pdf = PdfComponent::create())
            paddingPages = paddingPdfPageCount(options, *pdf);
    }
    MergeFileList working = list;
    PlanRecorder recorder(map, options, paddingPages);
    runSweeps(working, SweepSettings{options.imageDpi, options.padOddDocuments, options.firstTiffImageOnly}, recorder);
    return int(map.size());
}
