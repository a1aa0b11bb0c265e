#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// What the desktop program remembers between sessions for convenience: the list files last imported or exported,
// newest first, and for each kind of file dialog the folder it was last used in. Kept in a file of its own beside
// options.ini, which holds only the output options.
class RecentPlaces
{
public:
    static constexpr int kMaxLists = 8;

    enum class Purpose { AddFiles, AddFolder, Lists, Output };

    // Reads the file; a missing or unreadable file leaves nothing remembered. False when it could not be read.
    bool load(const QString& path);
    // Writes the file, replacing it. False when it could not be written.
    bool save(const QString& path) const;

    const QStringList& lists() const { return m_lists; }
    // Puts a list file first, once; the oldest beyond kMaxLists are forgotten.
    void addList(const QString& path);
    void removeList(const QString& path);

    // The folder last used for the purpose, or "" when none is remembered.
    QString folderFor(Purpose purpose) const;
    // Remembers the folder of a chosen file (or a chosen folder itself, with isFolder).
    void useFile(Purpose purpose, const QString& path, bool isFolder = false);

private:
    QStringList m_lists;
    QHash<int, QString> m_folders;
};
