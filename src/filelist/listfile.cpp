#include "listfile.h"

#include "fileprobe.h"
#include "mergemethod.h"
#include "modifiedtime.h"
#include "passwordscramble.h"

#include "pdf/pdfcomponent.h"
#include "platform/profilefile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kMain = QStringLiteral("Main");
const QString kFileCount = QStringLiteral("FileCount");
const QLatin1String kEntryPrefix("FileList");

QString entrySection(qsizetype index)
{
    return kEntryPrefix + QString::number(index);
}

// The entry indices below count whose sections the file holds, ascending. Only the spelling the program writes
// names an entry ("FileList7", not "FileList07"), and a count far beyond the file's contents costs nothing.
QList<qsizetype> entryIndices(const ProfileFile& file, qsizetype count)
{
    QList<qsizetype> indices;
    const QStringList sections = file.sections();
    for (const QString& section : sections) {
        if (!section.startsWith(kEntryPrefix, Qt::CaseInsensitive))
            continue;
        const QString digits = section.mid(kEntryPrefix.size());
        bool ok = false;
        const qlonglong index = digits.toLongLong(&ok);
        if (ok && index >= 0 && index < count && QString::number(index) == digits)
            indices.append(static_cast<qsizetype>(index));
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

// A password with characters beyond the low byte also goes under a key of its own (scrambleUnicodePassword).
const QString kUnicodePasswordKey = QStringLiteral("FilePasswordUtf8");

QString readPassword(const ProfileFile& file, const QString& section)
{
    return unscrambleUnicodePassword(file.value(section, kUnicodePasswordKey),
                                     unscramblePassword(file.value(section, QStringLiteral("FilePassword"))));
}

MergeFileItem readEntry(const ProfileFile& file, const QString& section)
{
    MergeFileItem item;
    item.FileName = file.value(section, QStringLiteral("FileName"));
    item.FilePath = file.value(section, QStringLiteral("FilePath"));
    item.FileSize = file.value(section, QStringLiteral("FileSize")).trimmed().toULongLong();
    item.FilePageCount = file.intValue(section, QStringLiteral("FilePageCount"), -1);
    item.FilePassword = readPassword(file, section);
    item.Accessible = file.intValue(section, QStringLiteral("FileIsLock"), 0) != 0;
    item.FileNote = file.value(section, QStringLiteral("FileNote"));
    item.Title = file.value(section, QStringLiteral("Title"));
    item.Subject = file.value(section, QStringLiteral("Subject"));
    item.Author = file.value(section, QStringLiteral("Author"));
    item.Keywords = file.value(section, QStringLiteral("Keywords"));
    // A text that names no method leaves the entry's default, Whole.
    parseMergeMethod(file.value(section, QStringLiteral("Merge Method"), QStringLiteral("Whole")), item.Method);
    if (file.contains(section, QStringLiteral("Modified")))
        item.Modified = parseModified(file.value(section, QStringLiteral("Modified")), defaultModifiedTime());
    item.Comment = file.value(section, QStringLiteral("Comment"));
    return item;
}

} // namespace

bool saveList(const QString& path, const MergeFileList& list)
{
    ProfileFile file(path);
    // What an older file at this path holds beyond the keys written here stays in it (surplus entry sections
    // are then ignored for the count). A file that exists but cannot be read is not replaced by a partial one.
    if (QFileInfo::exists(path) && !file.load())
        return false;

    file.setValue(kMain, kFileCount, QString::number(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const MergeFileItem& item = list.at(i);
        const QString section = entrySection(i);
        file.setValue(section, QStringLiteral("FileName"), item.FileName);
        file.setValue(section, QStringLiteral("FilePath"), item.FilePath);
        file.setValue(section, QStringLiteral("FileSize"), QString::number(item.FileSize));
        file.setValue(section, QStringLiteral("FilePageCount"), QString::number(item.FilePageCount));
        file.setValue(section, QStringLiteral("FilePassword"), scramblePassword(item.FilePassword));
        file.setValue(section, QStringLiteral("FileIsLock"),
                      item.Accessible ? QStringLiteral("1") : QStringLiteral("0"));
        file.setValue(section, QStringLiteral("FileNote"), item.FileNote);
        file.setValue(section, QStringLiteral("Title"), item.Title);
        file.setValue(section, QStringLiteral("Subject"), item.Subject);
        file.setValue(section, QStringLiteral("Author"), item.Author);
        file.setValue(section, QStringLiteral("Keywords"), item.Keywords);
        file.setValue(section, QStringLiteral("Merge Method"), formatMergeMethod(item));
        file.setValue(section, QStringLiteral("Modified"), formatModified(item.Modified));
        file.setValue(section, QStringLiteral("Comment"), item.Comment);
        const QString unicodePassword = scrambleUnicodePassword(item.FilePassword);
        if (!unicodePassword.isEmpty())
            file.setValue(section, kUnicodePasswordKey, unicodePassword);
    }
    // Written beside the target and renamed into place: a failed write leaves the old file whole.
    return file.save();
}

LoadListResult loadList(const QString& path, MergeFileList& list)
{
    ProfileFile file(path);
    if (!file.load())
        return LoadListResult::Unreadable;
    const int count = file.intValue(kMain, kFileCount, 0);
    std::unique_ptr<PdfComponent> pdf;
    for (const qsizetype index : entryIndices(file, count)) {
        MergeFileItem item = readEntry(file, entrySection(index));
        // Without a path there is no file to add; such an entry could only fail when merged.
        if (item.FilePath.isEmpty())
            continue;
        if (!pdf) {
            pdf = PdfComponent::create();
            if (!pdf)
                return LoadListResult::EngineUnavailable;
        }
        // The stored facts only stand until the file is looked at again.
        probeFile(item.FilePassword, item.FilePath, item, *pdf);
        // Reverse mixing starts at the last page the file has now, not at the count stored with it.
        item.resetMixCursor();
        list.append(item);
    }
    return LoadListResult::Loaded;
}
