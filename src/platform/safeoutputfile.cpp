#include "safeoutputfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> unnamedFilesDisabled{false};
std::atomic<int> injectedWriteError{0};
std::atomic<qint64> injectedWriteErrorAfter{0};

constexpr int maxLinkHops = 40;
constexpr char temporarySuffix[] = ".part";
constexpr int randomLength = 6;

QString systemReason(int error)
{
    return QString::fromStdString(std::system_category().message(error));
}

// The context of this file's texts for the translations.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(SafeOutputFile)
};

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// What a new file gets from the user's umask. Read where the system tells it without changing it: setting the
// umask to read it back would race with other threads creating files.
mode_t newFileMode()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 0644;
}

// A name only this program gives its temporaries: ".<output name>.<six letters or digits>.part".
QByteArray temporaryName(const QByteArray& targetName)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name = '.' + targetName.left(60) + '.';
    for (int i = 0; i < randomLength; ++i)
        name += letters[QRandomGenerator::system()->bounded(int(sizeof(letters) - 1))];
    return name + temporarySuffix;
}

bool looksLikeTemporary(const char* name)
{
    const QByteArray text(name);
    const qsizetype suffix = text.size() - qsizetype(sizeof(temporarySuffix) - 1);
    if (!text.startsWith('.') || !text.endsWith(temporarySuffix) || suffix < randomLength + 3)
        return false;
    if (text.at(suffix - randomLength - 1) != '.')
        return false;
    for (qsizetype i = suffix - randomLength; i < suffix; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(text.at(i))))
            return false;
    }
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes what a killed run left: only files of ours by name, owner, mode and link count, and only when no
// running merge holds their lock. The name is unlinked only while it still names the file that was checked.
void removeStaleTemporaries(int folder)
{
    const int listing = dup(folder);
    if (listing < 0)
        return;
    DIR* dir = fdopendir(listing);
    if (!dir) {
        close(listing);
        return;
    }
    rewinddir(dir);
    while (const dirent* entry = readdir(dir)) {
        if (!looksLikeTemporary(entry->d_name))
            continue;
        const int file = openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            continue;
        struct stat opened{};
        struct stat named{};
        if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
            (opened.st_mode & 07777) == 0600 && opened.st_nlink == 1 && flock(file, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(folder, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named))
            unlinkat(folder, entry->d_name, 0);
        close(file);
    }
    closedir(dir);
}

} // namespace

OutputTarget resolveOutputTarget(const QString& path)
{
    if (path.isEmpty())
        return {{}, Texts::tr("no file name was given")};
    QByteArray current = QFile::encodeName(path);
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        struct stat info{};
        if (lstat(current.constData(), &info) != 0) {
            if (errno != ENOENT)
                return {{}, systemReason(errno)};
            // A new name: its folder must be there.
            struct stat folder{};
            if (stat(folderOf(current).constData(), &folder) != 0)
                return {{}, systemReason(errno), true};
            if (!S_ISDIR(folder.st_mode))
                return {{}, systemReason(ENOTDIR), true};
            return {QFile::decodeName(current), {}};
        }
        if (S_ISREG(info.st_mode))
            return {QFile::decodeName(current), {}};
        if (S_ISDIR(info.st_mode))
            return {{}, Texts::tr("it is a folder")};
        if (!S_ISLNK(info.st_mode))
            return {{},
                    Texts::tr("it is not a regular file but a device, a pipe or a socket, which is never replaced")};
        struct stat followed{};
        if (stat(current.constData(), &followed) != 0 && errno == ENOENT) {
            // A link that leads nowhere is replaced itself: following it would create a file wherever it points.
            return {QFile::decodeName(current), {}};
        }
        QByteArray link(4096, '\0');
        ssize_t length = 0;
        while ((length = readlink(current.constData(), link.data(), size_t(link.size()))) == link.size())
            link.resize(link.size() * 2);
        if (length < 0)
            return {{}, systemReason(errno)};
        link.truncate(length);
        current = link.startsWith('/') ? link : folderOf(current) + '/' + link;
    }
    return {{}, systemReason(ELOOP)};
}

SafeOutputFile::SafeOutputFile(const QString& path) : m_path(path) {}

SafeOutputFile::~SafeOutputFile()
{
    discard();
}

void SafeOutputFile::setUnnamedFilesDisabledForTesting(bool disabled)
{
    unnamedFilesDisabled = disabled;
}

void SafeOutputFile::failWritesForTesting(int error, qint64 afterBytes)
{
    injectedWriteErrorAfter = afterBytes;
    injectedWriteError = error;
}

bool SafeOutputFile::fail(int error)
{
    return failWith(systemReason(error));
}

bool SafeOutputFile::failWith(const QString& reason)
{
    m_error = reason;
    m_failed = true;
    return false;
}

bool SafeOutputFile::open()
{
    discard();
    m_failed = false;
    m_error.clear();
    m_target = resolveOutputTarget(m_path);
    if (!m_target.problem.isEmpty())
        return failWith(m_target.problem);
    const QByteArray target = QFile::encodeName(m_target.path);
    m_folderPath = folderOf(target);
    m_targetName = nameOf(target);
    if (m_targetName.isEmpty() || m_targetName == "." || m_targetName == "..")
        return failWith(Texts::tr("it is a folder"));
    m_folder = ::open(m_folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return fail(errno);
    removeStaleTemporaries(m_folder);

#if defined(O_TMPFILE) && defined(AT_EMPTY_PATH)
    if (!unnamedFilesDisabled && access("/proc/self/fd", X_OK) == 0) {
        m_file = openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_file >= 0) {
            m_unnamed = true;
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) {
            return fail(errno);
        }
    }
#endif
    for (int attempt = 0; m_file < 0 && attempt < 100; ++attempt) {
        m_temporaryName = temporaryName(m_targetName);
        m_file =
            openat(m_folder, m_temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_file < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (m_file < 0)
        return fail(EEXIST);
    // Held until the file has its name, so that no other run takes it for a stale one.
    flock(m_file, LOCK_EX | LOCK_NB);
    return true;
}

bool SafeOutputFile::write(const char* data, size_t length)
{
    if (m_failed || m_file < 0)
        return false;
    const int injected = injectedWriteError;
    if (injected != 0 && m_written + qint64(length) > injectedWriteErrorAfter)
        return fail(injected);
    m_written += qint64(length);
    while (length > 0) {
        const ssize_t written = ::write(m_file, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(written < 0 ? errno : EIO);
        data += written;
        length -= size_t(written);
    }
    return true;
}

bool SafeOutputFile::placeFile()
{
    if (!m_unnamed) {
        // Where others may change the folder, the name could have been swapped for something else meanwhile.
        struct stat opened{};
        struct stat named{};
        if (fstat(m_file, &opened) != 0 ||
            fstatat(m_folder, m_temporaryName.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(opened, named))
            return failWith(Texts::tr("the temporary file was replaced or removed by someone else while merging"));
        return renameat(m_folder, m_temporaryName.constData(), m_folder, m_targetName.constData()) == 0 || fail(errno);
    }

#if defined(O_TMPFILE) && defined(AT_EMPTY_PATH)
    // An unnamed file gets a name through its /proc entry, or directly where the caller is privileged.
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(m_file);
    const auto linkAs = [&](const QByteArray& name) {
        if (linkat(AT_FDCWD, procPath.constData(), m_folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        const int viaProc = errno;
        if (viaProc == EEXIST || viaProc == ENOSPC || viaProc == EDQUOT)
            return viaProc;
        return linkat(m_file, "", m_folder, name.constData(), AT_EMPTY_PATH) == 0 ? 0 : viaProc;
    };
    // A new name is made in one step, and never replaces a file that appeared meanwhile.
    struct stat existing{};
    if (fstatat(m_folder, m_targetName.constData(), &existing, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) {
        const int error = linkAs(m_targetName);
        if (error == 0)
            return true;
        if (error != EEXIST)
            return fail(error);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporaryName = temporaryName(m_targetName);
        const int error = linkAs(m_temporaryName);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return fail(error);
        if (renameat(m_folder, m_temporaryName.constData(), m_folder, m_targetName.constData()) == 0)
            return true;
        const int renameError = errno;
        unlinkat(m_folder, m_temporaryName.constData(), 0);
        return fail(renameError);
    }
    return fail(EEXIST);
#else
    return fail(ENOTSUP); // no unnamed files here: open() never makes one
#endif
}

bool SafeOutputFile::commit()
{
    if (m_failed || m_file < 0)
        return false;
    if (fsync(m_file) != 0)
        return fail(errno);
    // The name may have changed since open(): only a regular file or nothing is ever replaced.
    struct stat old{};
    bool replacing = fstatat(m_folder, m_targetName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    struct stat followed{};
    // A link that leads nowhere is replaced itself, as when it was resolved.
    const bool danglingLink = replacing && S_ISLNK(old.st_mode) &&
                              fstatat(m_folder, m_targetName.constData(), &followed, 0) != 0 && errno == ENOENT;
    if (replacing && !S_ISREG(old.st_mode) && !danglingLink)
        return failWith(Texts::tr("it was replaced by something other than a regular file while merging"));
    replacing = replacing && !danglingLink;
    const mode_t mode = replacing ? (old.st_mode & 0777) : newFileMode();
    if (!placeFile())
        return false;
    m_temporaryName.clear();
    // The file is complete and in place; it now gets the permissions the replaced one had. Done through the open
    // file, so that no name swapped in meanwhile is touched.
    // A normal user cannot give a file away; the new file then stays theirs, as any file they write.
    const int owned = replacing ? fchown(m_file, old.st_uid, old.st_gid) : 0;
    Q_UNUSED(owned);
    fchmod(m_file, mode);
    fsync(m_folder);
    close(m_file);
    m_file = -1;
    close(m_folder);
    m_folder = -1;
    return true;
}

void SafeOutputFile::discard()
{
    if (m_file >= 0) {
        struct stat opened{};
        struct stat named{};
        if (!m_temporaryName.isEmpty() && fstat(m_file, &opened) == 0 &&
            fstatat(m_folder, m_temporaryName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named))
            unlinkat(m_folder, m_temporaryName.constData(), 0);
        close(m_file);
        m_file = -1;
    }
    if (m_folder >= 0) {
        close(m_folder);
        m_folder = -1;
    }
    m_temporaryName.clear();
    m_unnamed = false;
}
