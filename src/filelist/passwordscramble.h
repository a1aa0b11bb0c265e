#pragma once

#include <QString>

#include <cstdint>

// Start values of the scrambling: list files and the open password of the options use the first, the
// permissions password of the options the second.
inline constexpr std::uint16_t kListPasswordKey = 0x2E59;
inline constexpr std::uint16_t kOpenPasswordKey = 0x2E59;
inline constexpr std::uint16_t kPermissionsPasswordKey = 0x6B1D;

// Keeps stored passwords from standing in the file as typed: a byte cipher with a 16-bit running key, each byte
// written as two capital letters (the first one of A..J). Only the low byte of each character is kept, so
// characters above U+00FF do not come back unchanged. This hides a password from a casual glance; it is not
// encryption.
QString scramblePassword(const QString& password, std::uint16_t startValue = kListPasswordKey);
// The reverse of scramblePassword; a trailing odd letter is ignored.
QString unscramblePassword(const QString& scrambled, std::uint16_t startValue = kListPasswordKey);

// Passwords with characters beyond U+00FF lose them in the scrambled form, so files also keep such a password's
// UTF-8 bytes, scrambled the same way, under a key of its own that older readers pass over. The value for that
// key, or "" when the scrambled form keeps the password whole (the key is then not written).
QString scrambleUnicodePassword(const QString& password, std::uint16_t startValue = kListPasswordKey);
// The whole password: the one the side key holds when it agrees with the scrambled one (`unscrambled`), else
// `unscrambled`. An older file may hold a side key that belongs to another password, which is then ignored.
QString unscrambleUnicodePassword(const QString& sideValue, const QString& unscrambled,
                                  std::uint16_t startValue = kListPasswordKey);
