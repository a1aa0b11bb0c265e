/*
 * A byte cipher with a 16-bit running key: each character's low byte is XORed with the key's high
 * byte, and the key then moves on from the cipher byte. Unscrambling must therefore replay the
 * same key sequence from the same start value. The Unicode helpers push a password's UTF-8 bytes
 * through the same cipher, one byte per character.
 */
#include "passwordscramble.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kMultiplier = 52845;
constexpr std::uint32_t kIncrement = 22719;

std::uint16_t nextKey(std::uint16_t key, std::uint32_t cipherByte)
{
    // The product is taken in 32 bits and cut to its low 16 bits.
    return std::uint16_t((cipherByte + key) * kMultiplier + kIncrement);
}

} // namespace

QString scramblePassword(const QString& password, std::uint16_t startValue)
{
    QString scrambled;
    scrambled.reserve(password.size() * 2);
    std::uint16_t key = startValue;
    for (const QChar ch : password) {
        const std::uint32_t cipher = (ch.unicode() ^ (key >> 8)) & 0xFF;
        key = nextKey(key, cipher);
        // The cipher byte 0..255 becomes two letters, base 26. For example, 100 gives "DW" (100 /
        // 26 = 3, 100 % 26 = 22), so the first letter never passes J.
        scrambled.append(QChar(char16_t(u'A' + cipher / 26)));
        scrambled.append(QChar(char16_t(u'A' + cipher % 26)));
    }
    return scrambled;
}

QString unscramblePassword(const QString& scrambled, std::uint16_t startValue)
{
    QString password;
    password.reserve(scrambled.size() / 2);
    std::uint16_t key = startValue;
    for (qsizetype i = 0; i + 1 < scrambled.size(); i += 2) {
        // Letters outside A..Z (a hand-edited file) still give some byte rather than an error.
        const int pair = (int(scrambled[i].unicode()) - 'A') * 26 + (int(scrambled[i + 1].unicode()) - 'A');
        const std::uint32_t cipher = std::uint32_t(pair) & 0xFF;
        password.append(QChar(char16_t((cipher ^ (key >> 8)) & 0xFF)));
        // The key advances from the cipher byte, just as in scramblePassword, so both sides stay
        // in step.
        key = nextKey(key, cipher);
    }
    return password;
}

namespace {

bool needsUnicodePassword(const QString& password)
{
    return std::any_of(password.begin(), password.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

QString lowBytes(const QString& text)
{
    QString bytes = text;
    for (QChar& c : bytes)
        c = QChar(char16_t(c.unicode() & 0xFF));
    return bytes;
}

} // namespace

QString scrambleUnicodePassword(const QString& password, std::uint16_t startValue)
{
    if (!needsUnicodePassword(password))
        return {};
    // Each UTF-8 byte becomes one Latin-1 character, so every byte gets its own letter pair.
    return scramblePassword(QString::fromLatin1(password.toUtf8()), startValue);
}

QString unscrambleUnicodePassword(const QString& sideValue, const QString& unscrambled, std::uint16_t startValue)
{
    if (sideValue.isEmpty())
        return unscrambled;
    // Turns the unscrambled characters back into bytes and decodes them as UTF-8.
    const QString unicode = QString::fromUtf8(unscramblePassword(sideValue, startValue).toLatin1());
    // scramblePassword keeps each character's low byte, so a matching side value reduced to low
    // bytes must equal the main password. When it does not, the side value is taken to belong to
    // another password and is dropped.
    return needsUnicodePassword(unicode) && lowBytes(unicode) == unscrambled ? unicode : unscrambled;
}
