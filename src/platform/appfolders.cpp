#include "platform/appfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kMakerFolder = QStringLiteral("Korvane Software");
const QString kProductFolder = QStringLiteral("Durudi");

QString withSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Creates one level when nothing of that name exists; a file of that name is left alone.
void ensureFolder(const QString& path)
{
    if (!QFileInfo::exists(path))
        QDir().mkdir(path);
}

} // namespace

QString SettingsFolderIn(const QString& documentsFolder)
{
    QString path = withSeparator(QDir::cleanPath(documentsFolder)) + kMakerFolder;
    ensureFolder(path);
    path += QLatin1Char('/') + kProductFolder;
    ensureFolder(path);
    return QDir::toNativeSeparators(path + QLatin1Char('/'));
}

QString SettingsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return SettingsFolderIn(documents);
}

QString ProgramFolderOf(const QString& executablePath)
{
    const QString path = QDir::fromNativeSeparators(executablePath.trimmed());
    const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
    if (last <= 0)
        return QString();
    return QDir::toNativeSeparators(path.left(last + 1));
}

QString ProgramFolder()
{
    return ProgramFolderOf(QCoreApplication::applicationFilePath());
}

QString StartupOptionsPath()
{
    // The options follow the person, not the folder the program happened to be started from: a bare name would
    // land in whatever the working folder is, often one that cannot be written.
    return SettingsFolder() + QStringLiteral("options.ini");
}

QString HelpFilePath()
{
    const QString besideProgram = ProgramFolder() + QStringLiteral("help.pdf");
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    // An installed program lives in a bin folder; its guide sits with the other shared data.
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("vellumo/help.pdf"));
    if (!installed.isEmpty())
        return installed;
    const QString relative = ProgramFolder() + QStringLiteral("../share/vellumo/help.pdf");
    if (QFileInfo::exists(relative))
        return QFileInfo(relative).canonicalFilePath();
    return besideProgram;
}
