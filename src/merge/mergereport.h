#pragma once

#include "filelist/mergefileitem.h"
#include "mergejob.h"

#include <QString>

// What the person is told when a merge ends, in the same words by the window and the command line.

// Whether the merge left an output file.
bool mergeWroteOutput(MergeOutcome outcome);

// The result an entry's row shows when nothing of it is in an output although it did not fail by itself: no
// output was written (whatever the row showed while the merge ran), or, for an output written, its range names no
// page the file has.
QString notMergedText(MergeOutcome outcome);

// The whole report, one statement per line: "The merge finished." when everything asked for is in the output;
// otherwise what was written and what is missing, the entries that failed or gave no page named (the first few
// of each), and every option that was not applied.
QString mergeSummary(const MergeResult& result, const MergeFileList& items);

// "Merge stopped."
QString mergeStoppedText();
