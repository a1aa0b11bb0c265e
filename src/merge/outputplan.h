#pragma once

#include "filelist/mergefileitem.h"
#include "options/mergeoptions.h"

#include <QList>
#include <QStringList>

#include <cstdint>

// One page of the planned output.
struct PlannedPage
{
    enum : std::int32_t {
        PaddingPdfPage = -2, // a page of the padding PDF file
        BlankPaddingPage = -3,
        ContentsPage = -4, // a page of the contents the merge puts in front (the plan itself never holds one)
    };
    std::int32_t entry = 0; // list entry the page comes from, or one of the values above
    std::int32_t page = 0;  // 1-based page within its source; 1 for an image, 0 for a blank page

    bool operator==(const PlannedPage&) const = default;
};

// The planned output, page by page, in output order.
using OutputPlan = QList<PlannedPage>;

// Runs the merge's page rules (sweeprules.h) over a copy of the list without opening any input, and rebuilds map
// from scratch. Only a padding PDF is opened, with its password, to count its pages. The merge gives exactly these
// pages in this order unless an input fails to load or changed since it was added. Returns the number of planned
// output pages. `problems`, when given, receives the options the merge will report as not applied, in its words
// (a padding file that gives no page, a pages-per-sheet count without a layout).
int planOutputPages(const MergeFileList& list, const MergeOptions& options, OutputPlan& map,
                    QStringList* problems = nullptr);
