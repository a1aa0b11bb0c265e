#pragma once

#include "filelist/mergefileitem.h"
#include "options/mergeoptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class PdfComponent;

// What every pass over the saved intermediate file is given.
struct PassContext
{
    PdfComponent& pdf;
    QString filePath;       // the intermediate file: each pass loads it and saves it back under this path
    QString loadPassword;   // opens filePath
    QString outputFileName; // the output's file name with its extension
    const MergeOptions& options;
    const MergeFileList& items; // the job's list, in list order
    // For each entry of items, the first output page it contributed (1-based), 0 when it contributed none.
    QList<int> firstOutputPage;
};

enum class PassStatus {
    Unchanged, // nothing to do by the options: the file was not even loaded
    Saved,     // the file was changed and saved back
    Failed,    // the pass could not do what its options ask; the file is as the previous pass left it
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

struct PassRunResult
{
    bool stopped = false;
    QStringList problems; // one text per pass that failed
};

// Runs the passes in their fixed order: bookmarks (only when bookmarksAllowed), document information, page
// layout, viewer preferences, page numbers, security. Before pass k (1..6, and 6 again after the last) calls
// atPosition(k); when that returns false the remaining passes are skipped and stopped is set.
PassRunResult runOutputPasses(const PassContext& context, bool bookmarksAllowed,
                              const std::function<bool(int position)>& atPosition);
