#include "platform/appfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kMakerFolder = QStringLiteral("Korvane Software");
const QString kProductFolder = QStringLiteral("Durudi");

QString withSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

} // namespace

QString settingsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config/") + QCoreApplication::applicationName();
    return QDir::toNativeSeparators(withSeparator(QDir::cleanPath(folder)));
}

QString legacyOptionsPathIn(const QString& documentsFolder)
{
    return withSeparator(QDir::cleanPath(documentsFolder)) + kMakerFolder + QLatin1Char('/') + kProductFolder +
           QStringLiteral("/options.ini");
}

QString legacyOptionsPath()
{
    return legacyOptionsPathIn(documentsFolder());
}

QString makeFolderFor(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir())
        return {};
    if (QDir().mkpath(folder) && QFileInfo(folder).isDir())
        return {};
    return QCoreApplication::translate("AppFolders", "the folder %1 cannot be created")
        .arg(QDir::toNativeSeparators(folder));
}

bool adoptLegacyOptions(const QString& legacyPath, const QString& target)
{
    if (QFileInfo::exists(target) || !QFileInfo(legacyPath).isFile())
        return true;
    if (!makeFolderFor(target).isEmpty())
        return false;
    if (QFile::rename(legacyPath, target))
        return true;
    // Another file system: a copy, and the old file goes only once the copy is complete.
    if (!QFile::copy(legacyPath, target))
        return false;
    QFile::remove(legacyPath);
    return true;
}

QString programFolderOf(const QString& executablePath)
{
    const QString path = QDir::fromNativeSeparators(executablePath.trimmed());
    const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
    if (last <= 0)
        return QString();
    return QDir::toNativeSeparators(path.left(last + 1));
}

QString programFolder()
{
    return programFolderOf(QCoreApplication::applicationFilePath());
}

QString startupOptionsPath()
{
    // The options follow the person, not the folder the program happened to be started from: a bare name would
    // land in whatever the working folder is, often one that cannot be written.
    return ::settingsFolder() + QStringLiteral("options.ini");
}

QString helpFilePath()
{
    const QString besideProgram = ::programFolder() + QStringLiteral("help.pdf");
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    // An installed program lives in a bin folder; its guide sits with the other shared data.
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("vellumo/help.pdf"));
    if (!installed.isEmpty())
        return installed;
    const QString relative = ::programFolder() + QStringLiteral("../share/vellumo/help.pdf");
    if (QFileInfo::exists(relative))
        return QFileInfo(relative).canonicalFilePath();
    return besideProgram;
}
