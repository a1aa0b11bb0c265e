#include "pdf/passwords.h"

#include <qpdf/QUtil.hh>

#include <QChar>
#include <QList>

#include <algorithm>

namespace pdfengine {

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

template <size_t N> bool inTable(const Range (&table)[N], char32_t c)
{
    return std::any_of(std::begin(table), std::end(table), [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Characters commonly mapped to nothing (stringprep table B.1).
constexpr Range mappedToNothing[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x1806, 0x1806}, {0x180B, 0x180D},
    {0x200B, 0x200D}, {0x2060, 0x2060}, {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF},
};

// Non-ASCII space characters (table C.1.2).
constexpr Range nonAsciiSpaces[] = {
    {0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200B}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
};

// Prohibited output (tables C.1.2 and C.2.1 to C.9).
constexpr Range prohibited[] = {
    // C.1.2 non-ASCII spaces (only reachable if normalisation produced one)
    {0x00A0, 0x00A0},
    {0x1680, 0x1680},
    {0x2000, 0x200B},
    {0x202F, 0x202F},
    {0x205F, 0x205F},
    {0x3000, 0x3000},
    // C.2.1 ASCII control characters
    {0x0000, 0x001F},
    {0x007F, 0x007F},
    // C.2.2 non-ASCII control characters
    {0x0080, 0x009F},
    {0x06DD, 0x06DD},
    {0x070F, 0x070F},
    {0x180E, 0x180E},
    {0x200C, 0x200D},
    {0x2028, 0x2029},
    {0x2060, 0x2063},
    {0x206A, 0x206F},
    {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFC},
    {0x1D173, 0x1D17A},
    // C.3 private use
    {0xE000, 0xF8FF},
    {0xF0000, 0xFFFFD},
    {0x100000, 0x10FFFD},
    // C.4 non-character code points
    {0xFDD0, 0xFDEF},
    {0xFFFE, 0xFFFF},
    {0x1FFFE, 0x1FFFF},
    {0x2FFFE, 0x2FFFF},
    {0x3FFFE, 0x3FFFF},
    {0x4FFFE, 0x4FFFF},
    {0x5FFFE, 0x5FFFF},
    {0x6FFFE, 0x6FFFF},
    {0x7FFFE, 0x7FFFF},
    {0x8FFFE, 0x8FFFF},
    {0x9FFFE, 0x9FFFF},
    {0xAFFFE, 0xAFFFF},
    {0xBFFFE, 0xBFFFF},
    {0xCFFFE, 0xCFFFF},
    {0xDFFFE, 0xDFFFF},
    {0xEFFFE, 0xEFFFF},
    {0xFFFFE, 0xFFFFF},
    {0x10FFFE, 0x10FFFF},
    // C.5 surrogate codes
    {0xD800, 0xDFFF},
    // C.6 inappropriate for plain text
    {0xFFF9, 0xFFFD},
    // C.7 inappropriate for canonical representation
    {0x2FF0, 0x2FFB},
    // C.8 change display properties or deprecated
    {0x0340, 0x0341},
    {0x200E, 0x200F},
    {0x202A, 0x202E},
    {0x206A, 0x206F},
    // C.9 tagging characters
    {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool isRandAL(char32_t c)
{
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirR || direction == QChar::DirAL;
}

bool isL(char32_t c)
{
    return QChar::direction(c) == QChar::DirL;
}

void addOnce(std::vector<std::string>& list, std::string value)
{
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(std::move(value));
    }
}

} // namespace

std::optional<QString> saslPrep(const QString& password)
{
    // A lone surrogate in the input is prohibited (C.5); toUcs4() would hide it as U+FFFD.
    for (qsizetype i = 0; i < password.size(); ++i) {
        const QChar c = password.at(i);
        if (c.isHighSurrogate() && i + 1 < password.size() && password.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return std::nullopt;
        }
    }

    QString mapped;
    mapped.reserve(password.size());
    for (char32_t c : password.toUcs4()) {
        if (inTable(nonAsciiSpaces, c)) {
            mapped.append(QLatin1Char(' '));
        } else if (!inTable(mappedToNothing, c)) {
            mapped.append(QString::fromUcs4(&c, 1));
        }
    }

    const QString normalised = mapped.normalized(QString::NormalizationForm_KC, QChar::Unicode_3_2);
    const QList<uint> output = normalised.toUcs4();
    bool hasRandAL = false;
    bool hasL = false;
    for (uint c : output) {
        if (inTable(prohibited, c)) {
            return std::nullopt;
        }
        hasRandAL = hasRandAL || isRandAL(c);
        hasL = hasL || isL(c);
    }
    // Right-to-left text must not mix with left-to-right text and must begin and end with it.
    if (hasRandAL && (hasL || !isRandAL(output.front()) || !isRandAL(output.back()))) {
        return std::nullopt;
    }
    return normalised;
}

std::string aes256PasswordBytes(const QString& password)
{
    const std::optional<QString> prepared = saslPrep(password);
    return (prepared ? *prepared : password).toStdString();
}

std::string legacyPasswordBytes(const QString& password)
{
    std::string pdfDoc;
    const std::string utf8 = password.toStdString();
    if (QUtil::utf8_to_pdf_doc(utf8, pdfDoc)) {
        return pdfDoc;
    }
    return utf8;
}

std::vector<std::string> passwordCandidates(const QString& password)
{
    std::vector<std::string> candidates;
    addOnce(candidates, password.toStdString());
    if (const std::optional<QString> prepared = saslPrep(password)) {
        addOnce(candidates, prepared->toStdString());
    }
    addOnce(candidates, legacyPasswordBytes(password));
    // Some writers took the password in Latin-1 whatever the standard says.
    const bool latin1 = std::all_of(password.begin(), password.end(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1) {
        addOnce(candidates, password.toLatin1().toStdString());
    }
    return candidates;
}

} // namespace pdfengine
