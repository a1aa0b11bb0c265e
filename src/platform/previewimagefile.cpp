#include "platform/previewimagefile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString PreviewImageFileIn(const QString& documentsFolder)
{
    return QDir::cleanPath(documentsFolder) + QStringLiteral("/VED Ivivovuz/Durudi/Merge_Images/PDFView.jpg");
}

QString PreviewImageFile()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return PreviewImageFileIn(documents);
}

bool MakePreviewImageFolders(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(folder);
}
