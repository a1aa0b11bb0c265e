/*
 * Reads the size and modification time of the file a path names, and its device and file numbers
 * off Windows, so two readings can be compared; an empty path or a failed read leaves size at -1.
 */
#include "fileidentity.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#if !defined(Q_OS_WIN)
#include <sys/stat.h>
#endif

FileIdentity fileIdentityOf(const QString& path)
{
    FileIdentity identity;
    if (path.isEmpty())
        return identity;
#if defined(Q_OS_WIN)
    const QFileInfo info(path);
    if (!info.exists())
        return identity;
    identity.size = info.size();
    // Windows times come in milliseconds, scaled to nanoseconds, and device and file stay 0.
    identity.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#else
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return identity;
    identity.size = static_cast<std::int64_t>(status.st_size);
    identity.modifiedNs = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.file = static_cast<std::uint64_t>(status.st_ino);
#endif
    return identity;
}
