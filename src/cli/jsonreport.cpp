/*
 * Builds the --json document in one QJsonObject across calls: each command fills its own parts
 * (files, entries, plan, merge result, outcome), and finish adds the exit status and the messages
 * and prints it. setMergeResult reads back the "entries" array that setEntries wrote and adds each
 * entry's result to it, so setEntries must come first for entries to carry results. File names go
 * through addNameFields, so a name that is not valid UTF-8 stays recoverable as base64 bytes.
 */
#include "jsonreport.h"

#include "errorlog.h"
#include "inforeport.h"

#include "filelist/mergemethod.h"
#include "filelist/rowtexts.h"
#include "merge/mergereport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

#include <cstdio>

namespace {

// The columns' titles as the list view heads them.
const char* const columnKeys[] = {"Name", "Pages", "Merge Method", "Password", "Size", "Path", "Information"};
// Ties the title table to the column count, so adding a column fails to compile until it gets a
// title here.
static_assert(std::size(columnKeys) == std::size_t(ListColumn::Count));

QJsonValue pageCount(std::int32_t pages)
{
    // Any negative count, such as the -1 kept for a locked file, becomes null rather than a
    // number.
    return pages < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(pages); // -1: not known while locked
}

QString outcomeName(MergeOutcome outcome)
{
    switch (outcome) {
    case MergeOutcome::Written:
        return QStringLiteral("written");
    case MergeOutcome::WrittenWithProblems:
        return QStringLiteral("written-with-problems");
    case MergeOutcome::NothingAdded:
        return QStringLiteral("nothing-added");
    case MergeOutcome::Stopped:
        return QStringLiteral("stopped");
    case MergeOutcome::Failed:
        // Failed, and any value the switch does not list, ends as "failed" after the switch.
        break;
    }
    return QStringLiteral("failed");
}

QJsonObject infoFileObject(const InfoFileReport& file)
{
    QJsonObject object;
    addNameFields(object, QStringLiteral("path"), file.nameBytes);
    QJsonObject columns;
    // Bounded by both the texts and the titles: extra texts are dropped, and missing texts leave
    // their titles out of "columns".
    for (qsizetype i = 0; i < file.columns.size() && i < qsizetype(std::size(columnKeys)); ++i)
        columns.insert(QLatin1String(columnKeys[i]), file.columns.at(i));
    object.insert(QStringLiteral("columns"), columns);
    object.insert(QStringLiteral("pages"), pageCount(file.item.FilePageCount));
    object.insert(QStringLiteral("size"), qint64(file.item.FileSize));
    object.insert(QStringLiteral("locked"), file.locked);
    object.insert(QStringLiteral("readable"), file.readable);
    object.insert(QStringLiteral("error_code"), file.errorCode);
    object.insert(QStringLiteral("reason"), file.reason);
    return object;
}

QJsonObject entryObject(qsizetype index, const MergeFileItem& item)
{
    QJsonObject object;
    object.insert(QStringLiteral("index"), int(index));
    addNameFields(object, QStringLiteral("path"), QFile::encodeName(item.FilePath));
    object.insert(QStringLiteral("method"), formatMergeMethod(item));
    object.insert(QStringLiteral("pages"), pageCount(item.FilePageCount));
    object.insert(QStringLiteral("locked"), !item.Accessible);
    object.insert(QStringLiteral("information"), item.FileNote);
    return object;
}

} // namespace

void addNameFields(QJsonObject& object, const QString& key, const QByteArray& name)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // A byte sequence such as a lone 0xFF is not valid UTF-8, so the decoder reports an error and
    // the name goes out as base64 instead of as text.
    const QString text = decoder.decode(name);
    if (!decoder.hasError()) {
        object.insert(key, text);
        return;
    }
    object.insert(key, QJsonValue::Null);
    object.insert(key + QLatin1String("_bytes"), QString::fromLatin1(name.toBase64()));
}

JsonReport::JsonReport(bool enabled, const QString& command, ErrorLog& errors) : m_enabled(enabled), m_errors(errors)
{
    m_document.insert(QStringLiteral("command"), command);
}

void JsonReport::setInfoFiles(const QList<InfoFileReport>& files)
{
    QJsonArray array;
    for (const InfoFileReport& file : files)
        array.append(infoFileObject(file));
    m_document.insert(QStringLiteral("files"), array);
}

void JsonReport::setEntries(const MergeFileList& list)
{
    QJsonArray array;
    for (qsizetype i = 0; i < list.size(); ++i)
        array.append(entryObject(i, list.at(i)));
    m_document.insert(QStringLiteral("entries"), array);
}

void JsonReport::setPlan(const OutputPlan& plan, const QStringList& problems)
{
    QJsonArray pages;
    for (const PlannedPage& page : plan)
        pages.append(QJsonObject{{QStringLiteral("entry"), page.entry}, {QStringLiteral("page"), page.page}});
    m_document.insert(QStringLiteral("pages"), pages);
    m_document.insert(QStringLiteral("problems"), QJsonArray::fromStringList(problems));
}

void JsonReport::setMergeResult(const MergeResult& result, const QString& outputPath, const QStringList& entryResults)
{
    setOutcome(outcomeName(result.outcome));
    const bool written = mergeWroteOutput(result.outcome);
    m_document.insert(QStringLiteral("written"), written);
    addNameFields(m_document, QStringLiteral("output"), QFile::encodeName(outputPath));
    // pages_written is 0 whenever the outcome wrote no output, whatever pagesAdded holds.
    m_document.insert(QStringLiteral("pages_written"), written ? result.pagesAdded : 0);
    m_document.insert(QStringLiteral("problems"), QJsonArray::fromStringList(result.problems));
    m_document.insert(QStringLiteral("skipped"), QJsonArray::fromStringList(result.skipped));

    QJsonArray entries = m_document.value(QStringLiteral("entries")).toArray();
    // Entries and entryResults are matched by position, and the shorter of the two bounds the
    // loop, so extra results are dropped.
    for (qsizetype i = 0; i < entries.size() && i < entryResults.size(); ++i) {
        QJsonObject entry = entries.at(i).toObject();
        entry.insert(QStringLiteral("result"), entryResults.at(i));
        const auto failure = result.failures.constFind(int(i));
        const bool failed = result.failedIndexes.contains(int(i));
        // An entry counts as merged only when output was written and its index is in neither
        // failedIndexes nor emptyIndexes.
        entry.insert(QStringLiteral("merged"), written && !failed && !result.emptyIndexes.contains(int(i)));
        if (failed) {
            // A failed index that has no record in failures reports code 0 and an empty reason.
            entry.insert(QStringLiteral("error_code"), failure == result.failures.cend() ? 0 : failure->code);
            entry.insert(QStringLiteral("reason"), failure == result.failures.cend() ? QString() : failure->reason);
        }
        // QJsonArray hands out values, not references, so the changed object is written back and
        // the whole array is inserted again below.
        entries.replace(i, entry);
    }
    m_document.insert(QStringLiteral("entries"), entries);
}

void JsonReport::setOutcome(const QString& outcome)
{
    m_document.insert(QStringLiteral("outcome"), outcome);
}

void JsonReport::setRefusedName(const QByteArray& name)
{
    // An empty name means nothing was refused, and the field is left out entirely.
    if (name.isEmpty())
        return;
    QJsonObject refused;
    addNameFields(refused, QStringLiteral("path"), name);
    m_document.insert(QStringLiteral("refused_name"), refused);
}

int JsonReport::finish(int status)
{
    // When disabled, nothing is printed and the status passes through, which lets commands call
    // finish on every return in both modes.
    if (!m_enabled)
        return status;
    m_document.insert(QStringLiteral("exit_status"), status);
    // lines() flushes the error stream first, so the messages include everything written up to
    // this point.
    m_document.insert(QStringLiteral("messages"), QJsonArray::fromStringList(m_errors.lines()));
    const QByteArray text = QJsonDocument(m_document).toJson(QJsonDocument::Indented);
    // Written and flushed at once, so the full document is on standard output before the command
    // returns its status.
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fflush(stdout);
    return status;
}
