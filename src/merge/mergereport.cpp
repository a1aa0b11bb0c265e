/*
 * Turns a MergeResult into texts for the person, translated under the MergeReport context.
 * mergeSummary chooses by outcome. Only WrittenWithProblems builds a multi-line report: it joins
 * the counts of failed entries, empty entries and unapplied options into one sentence. It then
 * names up to three entries of each list through namesOf, followed by every problem and skipped
 * option.
 */
#include "mergereport.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// The context of this file's texts for the translations.
struct MergeReport
{
    Q_DECLARE_TR_FUNCTIONS(MergeReport)
};

// A list of entries long enough to find them by, short enough for a message box.
QString namesOf(const QList<int>& indexes, const MergeFileList& items)
{
    // Example: five indexes show three names and " and 2 more". Indexes outside the list are not
    // named but still count toward the total.
    constexpr int shown = 3;
    QStringList names;
    for (const int index : indexes) {
        if (names.size() == shown)
            break;
        if (index >= 0 && index < items.size())
            names.append(items.at(index).FileName.isEmpty() ? items.at(index).FilePath : items.at(index).FileName);
    }
    QString text = names.join(QStringLiteral(", "));
    if (indexes.size() > shown)
        text += MergeReport::tr(" and %1 more").arg(indexes.size() - shown);
    return text;
}

} // namespace

bool mergeWroteOutput(MergeOutcome outcome)
{
    return outcome == MergeOutcome::Written || outcome == MergeOutcome::WrittenWithProblems;
}

QString notMergedText(MergeOutcome outcome)
{
    switch (outcome) {
    case MergeOutcome::Stopped:
        return MergeReport::tr("Not merged: the merge was stopped");
    case MergeOutcome::Written:
    // For a written output, the entry was read but its range gave no page.
    case MergeOutcome::WrittenWithProblems:
        return MergeReport::tr("Not merged: the range names no page of this file");
    case MergeOutcome::NothingAdded:
    case MergeOutcome::Failed:
        break;
    }
    // NothingAdded and Failed reach here, as would any other value.
    return MergeReport::tr("Not merged: no output was written");
}

QString mergeStoppedText()
{
    return MergeReport::tr("Merge stopped.");
}

QString mergeSummary(const MergeResult& result, const MergeFileList& items)
{
    switch (result.outcome) {
    case MergeOutcome::Written:
        // Options left out by rule follow the finished line, one per line.
        return (QStringList{MergeReport::tr("The merge finished.")} + result.skipped).join(QLatin1Char('\n'));
    case MergeOutcome::Stopped:
        return mergeStoppedText() + QLatin1Char(' ') + MergeReport::tr("No output was written.");
    case MergeOutcome::NothingAdded:
    case MergeOutcome::Failed:
        return result.message.isEmpty() ? MergeReport::tr("No output was written.") : result.message;
    case MergeOutcome::WrittenWithProblems:
        break;
    }
    QStringList lines;
    const int total = int(items.size());
    QStringList missing;
    if (!result.failedIndexes.isEmpty())
        missing << MergeReport::tr("%1 of %2 files could not be merged").arg(result.failedIndexes.size()).arg(total);
    if (!result.emptyIndexes.isEmpty())
        missing << (result.emptyIndexes.size() == 1
                        ? MergeReport::tr("1 file gave no page")
                        : MergeReport::tr("%1 files gave no page").arg(result.emptyIndexes.size()));
    if (!result.problems.isEmpty())
        missing << (result.problems.size() == 1
                        ? MergeReport::tr("1 option was not applied")
                        : MergeReport::tr("%1 options were not applied").arg(result.problems.size()));
    // Example: 2 failed of 10 files and one problem give "The output was written, but 2 of 10
    // files could not be merged and 1 option was not applied."
    lines << MergeReport::tr("The output was written, but %1.").arg(missing.join(MergeReport::tr(" and ")));
    if (!result.failedIndexes.isEmpty())
        lines << MergeReport::tr("Not merged: %1").arg(namesOf(result.failedIndexes, items));
    if (!result.emptyIndexes.isEmpty())
        lines << MergeReport::tr("No page taken from: %1").arg(namesOf(result.emptyIndexes, items));
    // Each unapplied option and each skipped option gets its own line after the names.
    lines << result.problems << result.skipped;
    return lines.join(QLatin1Char('\n'));
}
