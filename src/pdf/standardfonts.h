#pragma once

// The 14 standard fonts every PDF reader has: their names, their widths, and how text is encoded
// for them. Text fonts use WinAnsiEncoding; Symbol and ZapfDingbats keep their built-in encodings.

#include <string>
#include <utility>

namespace pdfengine {

inline constexpr int standardFontCount = 14;

struct StandardFontMetrics
{
    const char* baseFont;       // PostScript name, as /BaseFont
    bool builtInEncoding;       // Symbol and ZapfDingbats: no /Encoding, codes are the font's own
    unsigned short widths[224]; // codes 32..255 in thousandths of the text size; 0: no glyph
};

// index 0..standardFontCount-1, in the order Courier (4 styles), Helvetica (4), Times (4), Symbol,
// ZapfDingbats.
const StandardFontMetrics& standardFontMetrics(int index);

inline constexpr int symbolGreekCount = 49;
extern const std::pair<char32_t, unsigned char> symbolGreek[symbolGreekCount];

// The bytes that show `text` in standard font `index`. Characters the encoding cannot show become a
// visible replacement (a question mark where the font has one) rather than disappearing.
std::string encodeForStandardFont(int index, const std::u32string& text);

// Width of encoded bytes in thousandths of the text size.
double standardTextWidth(int index, const std::string& encoded);

} // namespace pdfengine
