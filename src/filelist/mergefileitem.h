#pragma once

#include "mergemethod.h"
#include "modifiedtime.h"

#include "platform/fileidentity.h"

#include <QList>
#include <QString>

#include <cstdint>

// One input file of the list: a plain value record.
struct MergeFileItem
{
    QString FileName;                // file name part of FilePath
    QString FilePath;                // full path of the input
    std::uint64_t FileSize = 0;      // bytes
    QString FilePassword;            // the password that opened it, "" when none was needed, or "Locked"
    std::int32_t FilePageCount = -1; // -1 not determined (locked), 0 unreadable PDF; images: 1, a multi-page TIFF more
    QString FileNote;                // the "Information" column; the merge result goes here
    bool Accessible = false;         // readable; false while locked
    std::int32_t StateIcon = -1;     // row image; see the StateIcon values
    QString Title;
    QString Author;
    QString Subject;
    QString Keywords;
    std::int32_t MixCursor = 1;  // next page to take when mixed
    std::int32_t ImageId = 0;    // merge job only
    std::int32_t DocumentId = 0; // merge job only
    bool Finished = false;       // merge job only
    MergeMethod Method;
    std::int64_t Modified = defaultModifiedTime();
    QString Comment;
    FileIdentity ProbedFile; // the file as it was when last probed; not stored in list files

    // Row images.
    enum StateIconValue : std::int32_t {
        IconPdfReady = 0,
        IconPdfMerged = 1,
        IconMergeFailed = 2,
        IconPdfLocked = 3,
        IconPdfUnlocked = 4,
        IconPdfUnreadable = 5,
        IconImage = 6,
        IconImageMerged = 7,
    };

    // Where mixing starts: the last page for ReverseMix, else the first. Done whenever the method is set.
    void resetMixCursor();

    bool operator==(const MergeFileItem&) const = default;
};

// The ordered list of entries; entry i is row i of the list view.
class MergeFileList
{
public:
    using const_iterator = QList<MergeFileItem>::const_iterator;
    using iterator = QList<MergeFileItem>::iterator;

    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const MergeFileItem& at(qsizetype index) const { return m_items.at(index); }
    MergeFileItem& operator[](qsizetype index) { return m_items[index]; }
    const MergeFileItem& operator[](qsizetype index) const { return m_items[index]; }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

    // Appends a copy at the end.
    void append(const MergeFileItem& item) { m_items.append(item); }
    // Removes count entries from start. False, and nothing removed, when the run is not within the list.
    bool removeRange(qsizetype start, qsizetype count);
    // Moves the entries at rows together in front of the entry now at destination (see moveTogether); returns
    // where they are now.
    QList<int> moveEntries(const QList<int>& rows, int destination);
    void clear() { m_items.clear(); }
    // Gives back the memory of removed entries.
    void squeeze() { m_items.squeeze(); }

    const QList<MergeFileItem>& items() const { return m_items; }

    bool operator==(const MergeFileList&) const = default;

private:
    QList<MergeFileItem> m_items;
};
