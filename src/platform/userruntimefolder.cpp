#include "platform/userruntimefolder.h"

#include <QFile>
#include <QStandardPaths>

#if !defined(Q_OS_WIN)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace UserRuntimeFolder {

bool isPrivate(const QString& folder)
{
    if (folder.isEmpty())
        return false;
#if defined(Q_OS_WIN)
    // The runtime location lies below the user's own profile, which Windows already keeps to the user.
    return true;
#else
    struct stat info{};
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
#endif
}

QString path()
{
    // Qt creates its fallback owner-only and refuses a folder of another user; checked again here, since the
    // socket's safety rests on it and an environment variable can name any folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return isPrivate(folder) ? folder : QString();
}

QString perUserName(const QString& base)
{
#if defined(Q_OS_WIN)
    return base + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    return base + QLatin1Char('-') + QString::number(geteuid());
#endif
}

} // namespace UserRuntimeFolder
