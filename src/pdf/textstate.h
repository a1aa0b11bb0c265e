#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <memory>
#include <set>

namespace pdfengine {

class InstalledFont;

// The objects that stand for one font in one document. A font object belongs to one QPDF, so each
// document that a font draws on gets its own, made the first time text is drawn there.
struct DocumentFont
{
    std::weak_ptr<QPDF> pdf; // the document's QPDF when these objects were made
    QPDFObjectHandle font;   // the /Font dictionary pages refer to
    // Embedded fonts only: the parts rewritten when the subset grows.
    QPDFObjectHandle descendant;
    QPDFObjectHandle descriptor;
    QPDFObjectHandle fontFile;
    QPDFObjectHandle toUnicode;
    std::map<unsigned, char32_t> glyphs; // glyph ids in the embedded subset, each with a character it shows
};

struct TextFont
{
    int standardIndex = -1;                   // 0..13 for a standard font
    std::shared_ptr<InstalledFont> installed; // for an embedded font
    std::set<char32_t> characters;            // what the caller said it would draw
    std::map<int, DocumentFont> documents;    // by document handle
};

struct TextState
{
    std::map<int, TextFont> fonts;
    int selectedFont = 0;
    double size = 12;
    double red = 0, green = 0, blue = 0; // 0..1
    bool compressFonts = false;
};

} // namespace pdfengine
