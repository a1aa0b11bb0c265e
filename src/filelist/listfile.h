#pragma once

#include "mergefileitem.h"

#include <QString>

// Writes every entry of the list to a list file. False when the file could not be written (an existing file is
// then left as it was).
bool SaveList(const QString& path, const MergeFileList& list);

enum class LoadListResult { Loaded, EngineUnavailable, Unreadable };

// Appends the entries of a list file, each probed again. EngineUnavailable adds nothing.
LoadListResult LoadList(const QString& path, MergeFileList& list);
