/*
 * Turns Unicode text into one byte per character for one of the standard fonts and measures those
 * bytes. Text fonts go through WinAnsiEncoding. Fonts with built-in encodings use the character
 * code directly, or, for Symbol, the Greek table first. Characters that cannot be encoded become a
 * question mark. Widths come from the font's metrics table, indexed from code 32.
 */
#include "pdf/standardfonts.h"

namespace pdfengine {

namespace {

constexpr unsigned char replacementCode = '?';

// WinAnsiEncoding's codes 0x80..0x9F, which differ from Latin-1.
constexpr std::pair<char32_t, unsigned char> winAnsiHigh[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
    {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
    {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

bool hasGlyph(const StandardFontMetrics& metrics, char32_t code)
{
    // The width table starts at code 32, so code 65 reads widths[33]; a zero width marks a code
    // the font lacks.
    return code >= 32 && code <= 255 && metrics.widths[code - 32] != 0;
}

unsigned char winAnsiCode(char32_t c)
{
    if (c == '\t') {
        return ' ';
    }
    // WinAnsiEncoding agrees with Latin-1 in these ranges. Other control characters, 0x7F and 0x80
    // to 0x9F take the table path or become the replacement.
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    for (const auto& [unicode, code] : winAnsiHigh) {
        if (unicode == c) {
            return code;
        }
    }
    return replacementCode;
}

unsigned char builtInCode(int index, const StandardFontMetrics& metrics, char32_t c)
{
    // Index 12 is Symbol in the standard order (three families of four styles come first).
    if (index == 12) {
        for (const auto& [unicode, code] : symbolGreek) {
            if (unicode == c) {
                return code;
            }
        }
    }
    // The font's own encoding reads the character's code as it is, which is how these fonts have
    // always been addressed (digits and punctuation sit where ASCII has them).
    if (hasGlyph(metrics, c)) {
        return static_cast<unsigned char>(c);
    }
    return replacementCode;
}

} // namespace

std::string encodeForStandardFont(int index, const std::u32string& text)
{
    const StandardFontMetrics& metrics = standardFontMetrics(index);
    std::string encoded;
    encoded.reserve(text.size());
    for (char32_t c : text) {
        // Exactly one byte per character, so the result is as long as the input.
        encoded += static_cast<char>(metrics.builtInEncoding ? builtInCode(index, metrics, c) : winAnsiCode(c));
    }
    return encoded;
}

double standardTextWidth(int index, const std::string& encoded)
{
    const StandardFontMetrics& metrics = standardFontMetrics(index);
    double width = 0;
    for (char byte : encoded) {
        auto code = static_cast<unsigned char>(byte);
        // Bytes below 32 have no width entry and add nothing. For example, two bytes with width
        // 500 each give 1000, which at text size 12 is 12 units once the caller multiplies by
        // size/1000.
        if (code >= 32) {
            width += metrics.widths[code - 32];
        }
    }
    return width;
}

} // namespace pdfengine
