#pragma once

#include "filelist/mergefileitem.h"
#include "filelist/mergemethod.h"

#include <QFileInfo>
#include <QString>

// A readable PDF entry of the list, as adding the file would make it, with `method` as its merge method text.
inline MergeFileItem pdfEntry(const QString& path, int pages, const QString& method = QStringLiteral("Whole"))
{
    MergeFileItem item;
    item.FilePath = path;
    item.FileName = QFileInfo(path).fileName();
    item.FilePageCount = pages;
    item.Accessible = true;
    item.StateIcon = MergeFileItem::IconPdfReady;
    parseMergeMethod(method, item.Method);
    item.resetMixCursor();
    return item;
}
