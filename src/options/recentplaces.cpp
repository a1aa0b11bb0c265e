/*
 * Keeps the desktop program's recent list files and last-used dialog folders, and moves them to
 * and from a profile file. The file has a "Recent Lists" section with keys File1 to File8 and a
 * "Folders" section with one key per purpose. load clears both collections first, so a failed read
 * leaves nothing remembered.
 */
#include "recentplaces.h"

#include "platform/profilefile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kListsSection = QStringLiteral("Recent Lists");
const QString kFoldersSection = QStringLiteral("Folders");

QString folderKey(RecentPlaces::Purpose purpose)
{
    switch (purpose) {
    case RecentPlaces::Purpose::AddFiles:
        return QStringLiteral("AddFiles");
    case RecentPlaces::Purpose::AddFolder:
        return QStringLiteral("AddFolder");
    case RecentPlaces::Purpose::Lists:
        return QStringLiteral("Lists");
    case RecentPlaces::Purpose::Output:
        return QStringLiteral("Output");
    }
    return {};
}

// Every purpose, so that load and save read and write the same set of Folders keys.
constexpr RecentPlaces::Purpose kPurposes[] = {RecentPlaces::Purpose::AddFiles, RecentPlaces::Purpose::AddFolder,
                                               RecentPlaces::Purpose::Lists, RecentPlaces::Purpose::Output};

} // namespace

bool RecentPlaces::load(const QString& path)
{
    m_lists.clear();
    m_folders.clear();
    ProfileFile file(path);
    if (!file.load())
        return false;
    // Empty values and repeated paths are skipped: File1 empty, File2 "a", File3 "a" gives the
    // list ["a"].
    for (int i = 1; i <= kMaxLists; ++i) {
        const QString list = file.value(kListsSection, QStringLiteral("File%1").arg(i));
        if (!list.isEmpty() && !m_lists.contains(list))
            m_lists.append(list);
    }
    for (const Purpose purpose : kPurposes) {
        const QString folder = file.value(kFoldersSection, folderKey(purpose));
        if (!folder.isEmpty())
            m_folders.insert(int(purpose), folder);
    }
    return true;
}

bool RecentPlaces::save(const QString& path) const
{
    ProfileFile file(path);
    // All eight slots are written. value() past the end gives "", so a list of three writes File4
    // to File8 empty and clears older entries.
    for (int i = 1; i <= kMaxLists; ++i)
        file.setValue(kListsSection, QStringLiteral("File%1").arg(i), m_lists.value(i - 1));
    for (const Purpose purpose : kPurposes)
        file.setValue(kFoldersSection, folderKey(purpose), m_folders.value(int(purpose)));
    return file.save();
}

void RecentPlaces::addList(const QString& path)
{
    // Removing before prepending moves a path that is already listed to the front instead of
    // listing it twice.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    m_lists.removeAll(absolute);
    m_lists.prepend(absolute);
    while (m_lists.size() > kMaxLists)
        m_lists.removeLast();
}

void RecentPlaces::removeList(const QString& path)
{
    // Matches the path exactly as stored; addList stores absolute paths.
    m_lists.removeAll(path);
}

QString RecentPlaces::folderFor(Purpose purpose) const
{
    return m_folders.value(int(purpose));
}

void RecentPlaces::useFile(Purpose purpose, const QString& path, bool isFolder)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // For a file, its folder: "/a/b/c.pdf" is remembered as "/a/b".
    m_folders.insert(int(purpose), isFolder ? info.absoluteFilePath() : info.absolutePath());
}
