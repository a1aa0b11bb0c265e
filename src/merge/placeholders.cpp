/*
 * Fills the macros of a document property from the first and last entries of the file list and
 * from a timestamp. The overload without a time passes the current local date and time to the one
 * that takes it, so the two expand the same way.
 */
#include "placeholders.h"

#include "filelist/mergefileitem.h"

QString expandPlaceholders(const QString& text, const MergeFileList& items, const QDateTime& now)
{
    // An empty list leaves even %Date% and %Time% unexpanded.
    if (items.isEmpty())
        return text;
    const MergeFileItem& first = items.at(0);
    const MergeFileItem& last = items.at(items.size() - 1);
    const QTime time = now.time();
    // Always the English designator: the text goes into the file, whatever language the desktop speaks.
    const QString clock =
        time.toString(QStringLiteral("HH:mm:ss")) + (time.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
    // The order of this array is the order of substitution.
    const std::pair<QString, QString> macros[] = {
        {QStringLiteral("%FirstFile_Title%"), first.Title},
        {QStringLiteral("%FirstFile_Subject%"), first.Subject},
        {QStringLiteral("%FirstFile_Author%"), first.Author},
        {QStringLiteral("%FirstFile_Keywords%"), first.Keywords},
        {QStringLiteral("%FirstFile_FileName%"), first.FileName},
        {QStringLiteral("%LastFile_Title%"), last.Title},
        {QStringLiteral("%LastFile_Subject%"), last.Subject},
        {QStringLiteral("%LastFile_Author%"), last.Author},
        {QStringLiteral("%LastFile_Keywords%"), last.Keywords},
        {QStringLiteral("%LastFile_FileName%"), last.FileName},
        {QStringLiteral("%Date%"), now.date().toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("%Time%"), clock},
    };
    QString result = text;
    for (const auto& [macro, value] : macros)
        result.replace(macro, value, Qt::CaseSensitive);
    return result;
}

QString expandPlaceholders(const QString& text, const MergeFileList& items)
{
    return expandPlaceholders(text, items, QDateTime::currentDateTime());
}
