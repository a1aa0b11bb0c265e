#include "platform/previewimagefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString previewImageFileIn(const QString& documentsFolder)
{
    return QDir::cleanPath(documentsFolder) + QStringLiteral("/VED Ivivovuz/Durudi/Merge_Images/PDFView.jpg");
}

QString previewImageFile()
{
    // A render is thrown away and made again at will: it belongs with the cached files, not with the person's
    // documents.
    QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache/") + QCoreApplication::applicationName();
    return QDir::cleanPath(cache) + QStringLiteral("/PDFView.jpg");
}

bool makePreviewImageFolders(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(folder);
}
