/*
 * Builds the text each list column shows for an entry and keeps StateIcon in step with the lock
 * state. rowTexts calls rowText for each column from 0 up to Count.
 */
#include "rowtexts.h"

#include "fileprobe.h"
#include "mergemethod.h"

#include <QCoreApplication>

namespace {

bool isLocked(const MergeFileItem& item)
{
    return !item.Accessible;
}

} // namespace

QString rowText(const MergeFileItem& item, ListColumn column)
{
    switch (column) {
    case ListColumn::Name:
        return item.FileName;
    case ListColumn::Pages:
        // A page count of -1 means it is not known.
        return item.FilePageCount == -1 ? QCoreApplication::translate("ListColumns", "Unknown")
                                        : QString::number(item.FilePageCount);
    case ListColumn::MergeMethod:
        return mergeMethodDisplayText(item);
    case ListColumn::Password:
        // A locked entry says so; the column never shows a password that opened a file.
        if (isLocked(item))
            return QCoreApplication::translate("ListColumns", "Locked");
        // An entry that is not locked and has no password shows an empty cell.
        return item.FilePassword.isEmpty() ? QString() : QCoreApplication::translate("ListColumns", "Unlocked");
    case ListColumn::Size:
        return formatFileSize(item.FileSize);
    case ListColumn::Path:
        return item.FilePath;
    case ListColumn::Information:
        return item.FileNote;
    // Count marks the end of the columns, not a column, so it gives "".
    case ListColumn::Count:
        break;
    }
    return {};
}

QStringList rowTexts(const MergeFileItem& item)
{
    QStringList texts;
    texts.reserve(static_cast<int>(ListColumn::Count));
    for (int column = 0; column < static_cast<int>(ListColumn::Count); ++column)
        texts.append(rowText(item, static_cast<ListColumn>(column)));
    return texts;
}

bool applyLockPresentation(MergeFileItem& item)
{
    // Starting from the current icon lets an open entry without a password keep whatever icon it
    // had.
    std::int32_t icon = item.StateIcon;
    if (isLocked(item))
        icon = MergeFileItem::IconPdfLocked;
    else if (!item.FilePassword.isEmpty())
        icon = MergeFileItem::IconPdfUnlocked;
    // Returning false when nothing changed lets the caller tell whether anything was touched.
    if (icon == item.StateIcon)
        return false;
    item.StateIcon = icon;
    return true;
}
