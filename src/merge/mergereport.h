#pragma once

#include "filelist/mergefileitem.h"
#include "mergejob.h"

#include <QString>

// What the person is told when a merge ends, in the same words by the window and the command line.

// Whether the merge left an output file.
bool mergeWroteOutput(MergeOutcome outcome);

// The result an entry's row shows when no output was written and the entry had not failed by itself: whatever
// it was shown while the merge ran, nothing of it is anywhere.
QString notMergedText(MergeOutcome outcome);

// The whole report, one statement per line: "The merge finished." when everything asked for is in the output;
// otherwise what was written and what is missing, the entries that failed or gave no page named (the first few
// of each), and every option that was not applied.
QString mergeSummary(const MergeResult& result, const MergeFileList& items);

// "Merge stopped."
QString mergeStoppedText();
