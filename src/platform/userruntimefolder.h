#pragma once

#include <QString>

// The place for this user's sockets and lock files while the program runs.
namespace UserRuntimeFolder {

// The per-user runtime folder (XDG_RUNTIME_DIR, or the fallback Qt makes in the temporary folder), accepted only
// when it is a real folder owned by this user and closed to everyone else: another user can then neither plant a
// socket we would talk to nor reach ours. "" when there is no such folder.
QString path();

// Whether `folder` is a folder (not a link to one) owned by this user, with no access for group or others.
bool isPrivate(const QString& folder);

// A name for this user's `base` ("vellumo-1000"): distinct per user even where a folder is shared.
QString perUserName(const QString& base);

} // namespace UserRuntimeFolder
