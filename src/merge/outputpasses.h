#pragma once

#include "filelist/mergefileitem.h"
#include "options/mergeoptions.h"
#include "outputplan.h"
#include "pdf/pdfoutlineitem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class PdfComponent;

// What every pass over the merged document is given. The passes change the document in memory; the merge saves it
// once after the last of them, so nothing of a protected output is ever on disk unencrypted.
struct PassContext
{
    PdfComponent& pdf;
    int document;           // the merged document, a handle of pdf
    QString outputFileName; // the output's file name with its extension
    const MergeOptions& options;
    const MergeFileList& items; // the job's list, in list order
    // For each entry of items, the first output page it contributed (1-based), 0 when it contributed none.
    QList<int> firstOutputPage;
    // Where each page of the merged file came from, in its order before any layout: the entry and its page there.
    OutputPlan pageSources;
    // For each entry of items, the outline its file carried when it was merged (empty when none, or not read).
    QList<PdfOutline> entryOutlines;
    // Set by the pass that puts the contents pages in front: how many there are. Later passes count the merged
    // pages after them.
    mutable int contentsPages = 0;
    // Asked now and then during long work: false when the merge must stop.
    std::function<bool()> proceed = [] { return true; };
};

enum class PassStatus {
    Unchanged, // nothing to do by the options: the document was not touched
    Changed,   // the document was changed as the options ask
    Failed,    // the pass could not do what its options ask; the document is as the previous pass left it
    Stopped,   // proceed() said stop; the document is half changed and must not be written
};

struct PassResult
{
    PassStatus status = PassStatus::Unchanged;
    QString problem; // when Failed: which option was not applied and why, for the person
};

PassResult bookmarkPass(const PassContext& context);
PassResult informationPass(const PassContext& context);
PassResult pageLayoutPass(const PassContext& context);
PassResult viewerPreferencesPass(const PassContext& context);
PassResult pageNumberPass(const PassContext& context);
PassResult securityPass(const PassContext& context);

// Why the security options cannot be applied as they stand (a password to open is required but empty), or "".
// A merge checks it before it starts: a protected output is written protected or not at all.
QString securityOptionsProblem(const MergeOptions& options);

// How often long passes ask whether to go on: often enough to stop within a fraction of a second.
inline constexpr int pagesBetweenStopChecks = 200;

struct PassRunResult
{
    bool stopped = false;
    QStringList problems;        // one text per pass that failed
    bool securityFailed = false; // the security pass failed: the document must not be written
};

// Runs the passes in their fixed order: bookmarks, document information, page layout, viewer preferences, page
// numbers, security. Before pass k (1..6, and 6 again after the last) calls atPosition(k); when that returns
// false, or a pass is stopped, the remaining passes are skipped and stopped is set.
PassRunResult runOutputPasses(const PassContext& context, const std::function<bool(int position)>& atPosition);
