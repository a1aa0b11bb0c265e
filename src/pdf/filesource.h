#pragma once

// Reading loaded PDF files without holding a descriptor for each of them. A merge may keep
// thousands of inputs loaded while the process may open only about a thousand files, so every
// file is reopened on demand and at most a few stay open (least recently used are closed first).
// A file replaced after it was loaded (saves replace files by renaming) is never read as if it
// were the old one: each reopening compares the file with what was first opened, and a mismatch
// makes the read fail and is counted, so the operation that needed it can fail cleanly.

#include <qpdf/InputSource.hh>

#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class QFile;

namespace pdfengine {

class ReopeningFileSource;

// The open files of one engine instance.
class SourcePool
{
public:
    explicit SourcePool(int maxOpen = 48);
    SourcePool(const SourcePool&) = delete;
    SourcePool& operator=(const SourcePool&) = delete;

    // Reads that failed because a file vanished, changed or could not be reopened. Compare the
    // value before and after an operation to know whether it read everything it needed.
    std::uint64_t failures() const { return m_failures; }

    // Keeps every source of this file open for good, so that renaming another file over it leaves
    // the loaded documents readable. Call before replacing `path`.
    void pinSourcesOf(const QString& path);

    int openCount() const { return static_cast<int>(m_open.size()); }

private:
    friend class ReopeningFileSource;
    void noteOpened(ReopeningFileSource* source);
    void noteUsed(ReopeningFileSource* source);
    void noteClosed(ReopeningFileSource* source);
    void noteFailure() { ++m_failures; }

    int m_maxOpen;
    std::uint64_t m_failures = 0;
    std::list<ReopeningFileSource*> m_open; // most recently used first, at most m_maxOpen
    // Every source, however many: each leaves it when it goes, which a list would make quadratic.
    std::unordered_set<ReopeningFileSource*> m_all;
};

class ReopeningFileSource : public InputSource
{
public:
    ReopeningFileSource(const QString& path, std::shared_ptr<SourcePool> pool);
    ~ReopeningFileSource() override;
    ReopeningFileSource(const ReopeningFileSource&) = delete;
    ReopeningFileSource& operator=(const ReopeningFileSource&) = delete;

    // Opens the file for the first time and remembers what it is; false when it cannot be read.
    bool openFirst();

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override;
    qpdf_offset_t tell() override;
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override;
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char ch) override;

    // Throws (and counts a failure) when the file can no longer be read as the one first opened.
    void verify() { ensureOpen(); }

    // Whether the file now at the path is still the one first opened, even while this source keeps
    // an older one open; false when it cannot be read.
    bool unchangedOnDisk();

    const QString& canonicalPath() const { return m_canonicalPath; }
    bool isOpen() const { return m_file != nullptr; }

private:
    friend class SourcePool;

    struct Identity
    {
        qint64 size = -1;
        qint64 modified = 0;
        qint64 changed = 0;
        std::string tail; // the last bytes: startxref and trailer differ between saves
        bool operator==(const Identity&) const = default;
    };

    void ensureOpen();
    void close();
    bool readIdentity(QFile& file, Identity& identity);
    [[noreturn]] void failRead(const std::string& message);
    bool fillBlock(qpdf_offset_t offset);
    size_t readDirect(char* buffer, size_t length);

    QString m_path;
    QString m_canonicalPath;
    std::string m_name;
    std::shared_ptr<SourcePool> m_pool;
    std::unique_ptr<QFile> m_file;
    Identity m_identity;
    bool m_known = false;
    bool m_pinned = false;
    qpdf_offset_t m_position = 0;
    std::vector<char> m_block;
    qpdf_offset_t m_blockStart = 0;
    size_t m_blockLength = 0;
};

} // namespace pdfengine
