#pragma once

#include <QString>

#include <cstdint>

// What tells one state of a file from another without reading it: its size, its modification time and which
// file of which file system it is. A file rewritten in place changes its time (and mostly its size); a file
// replaced by renaming another over it is another file altogether.
struct FileIdentity
{
    std::int64_t size = -1; // -1: the file's status could not be read
    std::int64_t modifiedNs = 0;
    std::uint64_t device = 0;
    std::uint64_t file = 0; // the file's number on its device, where the platform has one

    bool known() const { return size >= 0; }
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` names now (following links), or an unknown identity.
FileIdentity fileIdentityOf(const QString& path);
