/*
 * Reads a loaded PDF for qpdf through one 32 KiB block, and closes and reopens the file as needed
 * so that a shared SourcePool bounds how many descriptors stay open. On its first open, each
 * ReopeningFileSource records the file's identity: its size, its modification and metadata-change
 * times, and its last 256 bytes. A later reopen whose identity differs throws a QPDFExc and counts
 * a failure in the pool. The pool keeps open sources most recently used first, and closes the
 * least recently used unpinned one when there are too many. The read position lives in the source
 * rather than the file, so closing loses only the buffered block.
 */
#include "pdf/filesource.h"

#include <qpdf/QPDFExc.hh>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pdfengine {

namespace {
// Large enough that parsing an object rarely needs a second read, small enough that the open
// files of a big merge hold little memory.
constexpr size_t blockSize = 32 * 1024;
constexpr qint64 tailSize = 256;
// Reads at least this long that miss the block go straight to the caller.
constexpr size_t directReadSize = 8 * 1024;
} // namespace

// A limit of 0 or 1 becomes 2, so the source just opened and one other can be open together.
SourcePool::SourcePool(int maxOpen) : m_maxOpen(std::max(2, maxOpen)) {}

// Opens every source of the same file, matched by canonical path, and pins it so noteOpened never
// closes it. A path that does not resolve has an empty canonical path and pins nothing.
void SourcePool::pinSourcesOf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        return;
    }
    for (ReopeningFileSource* source : m_all) {
        if (source->m_pinned || source->m_canonicalPath != canonical) {
            continue;
        }
        try {
            source->ensureOpen();
            source->m_pinned = true;
        } catch (const std::exception&) {
            // Already changed on disk: nothing left to protect.
        }
    }
}

// Evicts from the back, skipping the newcomer and pinned sources. With a limit of 2, opening A, B
// and then C leaves C, B, A, so A is closed. close() calls noteClosed, which shrinks the list. If
// only pinned sources remain, the list stays over the limit.
void SourcePool::noteOpened(ReopeningFileSource* source)
{
    m_open.push_front(source);
    while (static_cast<int>(m_open.size()) > m_maxOpen) {
        auto victim = std::find_if(m_open.rbegin(), m_open.rend(), [source](ReopeningFileSource* candidate) {
            return candidate != source && !candidate->m_pinned;
        });
        if (victim == m_open.rend()) {
            break;
        }
        (*victim)->close();
    }
}

// Called only from ensureOpen while the file is open, so the source is already in the list.
void SourcePool::noteUsed(ReopeningFileSource* source)
{
    if (m_open.front() != source) {
        auto it = std::find(m_open.begin(), m_open.end(), source);
        if (it != m_open.end()) {
            m_open.splice(m_open.begin(), m_open, it);
        }
    }
}

void SourcePool::noteClosed(ReopeningFileSource* source)
{
    m_open.remove(source);
}

ReopeningFileSource::ReopeningFileSource(const QString& path, std::shared_ptr<SourcePool> pool)
    : m_path(path), m_canonicalPath(QFileInfo(path).canonicalFilePath()), m_name(QFile::encodeName(path).toStdString()),
      m_pool(std::move(pool))
{
    m_pool->m_all.insert(this);
}

ReopeningFileSource::~ReopeningFileSource()
{
    close();
    m_pool->m_all.erase(this);
}

bool ReopeningFileSource::openFirst()
{
    try {
        ensureOpen();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Uses its own QFile, so the check neither touches the pool nor moves the read position. It
// returns false when no identity was ever recorded.
bool ReopeningFileSource::unchangedOnDisk()
{
    if (!m_known) {
        return false;
    }
    QFile file(m_path);
    Identity now;
    return file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) && readIdentity(file, now) && now == m_identity;
}

// A file shorter than 256 bytes is taken whole as its tail, and an empty file has an empty tail.
bool ReopeningFileSource::readIdentity(QFile& file, Identity& identity)
{
    identity.size = file.size();
    identity.modified = file.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch();
    identity.changed = file.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch();
    const qint64 length = std::min(identity.size, tailSize);
    identity.tail.assign(static_cast<size_t>(std::max<qint64>(length, 0)), '\0');
    if (length > 0) {
        if (!file.seek(identity.size - length) || file.read(identity.tail.data(), length) != length) {
            return false;
        }
    }
    return identity.size >= 0;
}

// The identity is stored on the first successful open and compared on every reopen after that.
// noteOpened runs only after m_file is set, and it may close other sources.
void ReopeningFileSource::ensureOpen()
{
    if (m_file) {
        m_pool->noteUsed(this);
        return;
    }
    auto file = std::make_unique<QFile>(m_path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        failRead("cannot open the file");
    }
    Identity now;
    if (!readIdentity(*file, now)) {
        failRead("cannot read the file");
    }
    if (!m_known) {
        m_identity = now;
        m_known = true;
    } else if (!(now == m_identity)) {
        failRead("the file was changed or replaced after it was loaded");
    }
    m_file = std::move(file);
    m_pool->noteOpened(this);
}

void ReopeningFileSource::close()
{
    if (m_file) {
        m_file.reset();
        m_pool->noteClosed(this);
    }
    // The block goes with the descriptor, so closed sources hold no buffers.
    std::vector<char>().swap(m_block);
    m_blockLength = 0;
}

// The failure is counted before throwing, so copyChecked can see that a read failed even when qpdf
// catches the exception. m_position becomes the exception's file offset.
void ReopeningFileSource::failRead(const std::string& message)
{
    m_pool->noteFailure();
    throw QPDFExc(qpdf_e_system, m_name, "", m_position, message);
}

bool ReopeningFileSource::fillBlock(qpdf_offset_t offset)
{
    ensureOpen();
    if (m_block.size() != blockSize) {
        m_block.resize(blockSize);
    }
    // Zeroed first so that a failed seek or read leaves no stale block that read() would trust.
    m_blockLength = 0;
    if (!m_file->seek(offset)) {
        failRead("cannot seek in the file");
    }
    const qint64 got = m_file->read(m_block.data(), static_cast<qint64>(blockSize));
    if (got < 0) {
        failRead("cannot read the file");
    }
    m_blockStart = offset;
    m_blockLength = static_cast<size_t>(got);
    return got > 0;
}

size_t ReopeningFileSource::readDirect(char* buffer, size_t length)
{
    ensureOpen();
    if (!m_file->seek(m_position)) {
        failRead("cannot seek in the file");
    }
    const qint64 got = m_file->read(buffer, static_cast<qint64>(length));
    if (got < 0) {
        failRead("cannot read the file");
    }
    return static_cast<size_t>(got);
}

// Returns the offset of the first CR or LF at or after the position, and leaves the position after
// the whole run of them. At offset 10 over "ab\r\nc" it returns 12 and leaves the position at 14.
// With no line end, it returns the end position.
qpdf_offset_t ReopeningFileSource::findAndSkipNextEOL()
{
    qpdf_offset_t result = 0;
    bool done = false;
    char buf[10240];
    while (!done) {
        const qpdf_offset_t current = tell();
        const size_t length = read(buf, sizeof(buf));
        if (length == 0) {
            done = true;
            result = tell();
        } else {
            char* cr = static_cast<char*>(std::memchr(buf, '\r', length));
            char* lf = static_cast<char*>(std::memchr(buf, '\n', length));
            char* p = (cr && lf) ? std::min(cr, lf) : (cr ? cr : lf);
            if (p) {
                result = current + (p - buf);
                seek(result + 1, SEEK_SET);
                char ch;
                while (!done) {
                    if (read(&ch, 1) == 0) {
                        done = true;
                    } else if (ch != '\r' && ch != '\n') {
                        unreadCh(ch);
                        done = true;
                    }
                }
            }
        }
    }
    return result;
}

std::string const& ReopeningFileSource::getName() const
{
    return m_name;
}

qpdf_offset_t ReopeningFileSource::tell()
{
    return m_position;
}

// SEEK_END uses the recorded size, opening the file only if no identity is known yet. SEEK_SET and
// SEEK_CUR need no descriptor.
void ReopeningFileSource::seek(qpdf_offset_t offset, int whence)
{
    qpdf_offset_t target = offset;
    if (whence == SEEK_CUR) {
        target = m_position + offset;
    } else if (whence == SEEK_END) {
        if (!m_known) {
            ensureOpen();
        }
        target = m_identity.size + offset;
    }
    if (target < 0) {
        throw std::runtime_error("seek to " + m_name + ": before the start of the file");
    }
    m_position = target;
}

void ReopeningFileSource::rewind()
{
    m_position = 0;
}

// Reading stops at the recorded size, so bytes appended after the load are never read. last_offset
// is set for qpdf's error reports.
size_t ReopeningFileSource::read(char* buffer, size_t length)
{
    last_offset = m_position;
    if (!m_known) {
        ensureOpen();
    }
    size_t done = 0;
    while (done < length && m_position < m_identity.size) {
        const bool inBlock = m_blockLength > 0 && m_position >= m_blockStart &&
                             m_position < m_blockStart + static_cast<qpdf_offset_t>(m_blockLength);
        // At a position outside the block, a request of 10000 bytes goes straight into the
        // caller's buffer, while one of 100 bytes refills the block.
        if (!inBlock && length - done >= directReadSize) {
            // Stream data: read straight into the caller's buffer rather than through the block.
            const size_t got = readDirect(buffer + done, length - done);
            if (got == 0) {
                break;
            }
            done += got;
            m_position += static_cast<qpdf_offset_t>(got);
            continue;
        }
        if (!inBlock && !fillBlock(m_position)) {
            break;
        }
        const size_t offset = static_cast<size_t>(m_position - m_blockStart);
        const size_t n = std::min(length - done, m_blockLength - offset);
        std::memcpy(buffer + done, m_block.data() + offset, n);
        done += n;
        m_position += static_cast<qpdf_offset_t>(n);
    }
    if (done == 0 && length > 0) {
        // As a stdio file does at its end: the position stays at the end.
        m_position = m_identity.size;
        last_offset = m_position;
    }
    return done;
}

// Steps back only: the next read fetches the byte again from the block or the file, so the given
// character is not needed.
void ReopeningFileSource::unreadCh(char)
{
    if (m_position > 0) {
        --m_position;
    }
}

} // namespace pdfengine
