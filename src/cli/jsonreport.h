#pragma once

#include "filelist/mergefileitem.h"
#include "merge/mergejob.h"
#include "merge/outputplan.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class ErrorLog;
struct InfoFileReport;

// The one JSON document a command prints on standard output with --json. It holds the facts the text output
// gives, and every line the command wrote on standard error ("messages"), and it is printed whenever the command
// ran, whatever its exit status ("exit_status").
//
// A file name is kept exactly: a field such as "path" holds the name as a string when its bytes are valid UTF-8;
// otherwise it is null, and "path_bytes" beside it holds the bytes, base64-encoded.
class JsonReport
{
public:
    JsonReport(bool enabled, const QString& command, ErrorLog& errors);

    bool enabled() const { return m_enabled; }

    // info: each file, as probed.
    void setInfoFiles(const QList<InfoFileReport>& files);
    // plan and merge: the list's entries as read (path, method, pages, lock state, Information).
    void setEntries(const MergeFileList& list);
    // plan: the planned pages and the options the merge would not apply.
    void setPlan(const OutputPlan& plan, const QStringList& problems);
    // merge: how it ended, the output, and each entry's result (the texts the list shows, in list order).
    void setMergeResult(const MergeResult& result, const QString& outputPath, const QStringList& entryResults);
    // Why a command ended before it could do its work: "bad-arguments", "refused" (a locked input), "nothing-added",
    // "stopped" or "failed". A merge that ran sets its own.
    void setOutcome(const QString& outcome);
    // A name refused because the file system's encoding cannot hold it.
    void setRefusedName(const QByteArray& name);

    // Prints the document, when enabled, with the exit status and the messages so far; returns status.
    int finish(int status);

private:
    bool m_enabled;
    ErrorLog& m_errors;
    QJsonObject m_document;
};

// The fields of a file name: key and, when the name is not valid UTF-8, key + "_bytes".
void addNameFields(QJsonObject& object, const QString& key, const QByteArray& name);
