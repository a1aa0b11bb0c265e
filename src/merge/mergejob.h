#pragma once

#include "filelist/mergefileitem.h"
#include "options/mergeoptions.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class PdfComponent;

// Everything a merge needs, copied when it starts so the list and the options can change meanwhile.
struct MergeJob
{
    MergeOptions options;
    QString outputPath; // ".pdf" already appended where needed
    MergeFileList items;
    int totalPages = 0; // the planned page count: the progress bar's bound
    // The engine to merge with when the caller already has one, typically the one that analysed the entries
    // with its parses kept for loading, so that no file is parsed twice; without it, the worker makes its own.
    // Handed over, not shared: the caller leaves it alone until the job has finished.
    std::shared_ptr<PdfComponent> engine;
    // The process ends as soon as the job has: the loaded documents are left in the engine rather than taken
    // apart one by one.
    bool leaveDocumentsLoaded = false;
};

enum class MergeOutcome {
    Written,             // the output was written and every entry merged, every option applied
    WrittenWithProblems, // the output was written, but an entry failed or gave no page, or an option was not applied
    NothingAdded,        // no page was added: no output was written
    Stopped,             // the person stopped the merge: no output, no temporary file
    Failed,              // saving, a pass or the final write failed: no output (an existing file is untouched)
};

// Why an entry could not be merged: the code its row shows and the reason in words.
struct EntryFailure
{
    int code = 0;
    QString reason;
};

struct MergeResult
{
    MergeOutcome outcome = MergeOutcome::Failed;
    QString message;      // for the person: why nothing was written, or what was not applied
    QStringList problems; // options that could not be applied, one text each
    QStringList skipped;  // options left out by rule (no bookmarks for mixed pages), one text each
    int pagesAdded = 0;
    int failedEntries = 0;
    QList<int> failedIndexes;         // entries that could not be merged, in list order
    QMap<int, EntryFailure> failures; // why each of failedIndexes failed (the last failure of an entry)
    QList<int> emptyIndexes;          // entries that were read but gave no page (a range beyond the file's pages)
};

// "Merging file page: 3 / 9"
QString mergingPageStatus(int pageCounter, int totalPages);

// The output path as the merge writes it: ".pdf" is appended unless the text after the last "." already is "pdf"
// in any letter case.
QString ensurePdfExtension(const QString& outputPath);
