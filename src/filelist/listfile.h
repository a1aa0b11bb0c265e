#pragma once

#include "mergefileitem.h"

#include <QString>

// Writes every entry of the list to a list file. Sections and keys of an older file at that path that are not
// written again stay in it. False when the file could not be written, or exists but could not be read: an
// existing file is then left as it was.
bool saveList(const QString& path, const MergeFileList& list);

enum class LoadListResult {
    Loaded,            // every entry of the file was appended (a file with no entries too)
    EngineUnavailable, // the engine could not be created (code 100): nothing appended
    Unreadable,        // the file could not be read: nothing appended
};

// Appends the entries of a list file after those of the list, each probed again with its stored path and
// password. Entries the file counts but does not hold, and entries without a path, are skipped.
LoadListResult loadList(const QString& path, MergeFileList& list);
