#pragma once

#include <QString>

struct MergeOptions;

// Options a merge cannot apply as they stand, known before any page is taken. The merge reports each among the
// options that could not be applied, and planning tells them in the same words.

// Why the pages-per-sheet count cannot be laid out ("" when it can, or when no such layout is asked for): only
// 1, 2, 3, 4, 6, 9 and 16 have a layout.
QString invalidPagesPerSheetReason(const MergeOptions& options);
// The whole text of that problem, "" when there is none.
QString pagesPerSheetProblem(const MergeOptions& options);

// The padding file `path` gives no page: `reason` says why (missing, locked, unreadable, without a page).
QString paddingFileProblem(const QString& path, const QString& reason);
