#pragma once

// An installed TrueType or OpenType font, found by family name through fontconfig, with what the
// engine needs to embed a subset of it: glyph lookup, advance widths, descriptor metrics and the
// subsetter.

#include <QString>

#include <memory>
#include <set>
#include <string>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace pdfengine {

class InstalledFont
{
public:
    // The installed font whose family is `family` (compared without regard to case). Throws
    // EngineError 6 when no installed font has that family, when its licence forbids embedding,
    // or when it has no outlines (bitmap-only).
    static std::shared_ptr<InstalledFont> find(const QString& family);

    ~InstalledFont();
    InstalledFont(const InstalledFont&) = delete;
    InstalledFont& operator=(const InstalledFont&) = delete;

    // Glyph that shows `c`; when the font lacks it, missingGlyph().
    unsigned glyphFor(char32_t c) const;
    // What stands for a character the font lacks: its missing-glyph box (glyph 0), or its question
    // mark when that box is empty, so that the gap is always visible.
    unsigned missingGlyph() const { return m_missingGlyph; }
    // Advance width of glyph `gid` in thousandths of the text size, rounded as written to /W.
    int advance(unsigned gid) const;

    // A standalone font file holding glyph 0, `glyphs` (and what they are built from) under their
    // original glyph ids, and a cmap for `characters`. Throws when the subsetter fails.
    std::string subset(const std::set<unsigned>& glyphs, const std::set<char32_t>& characters) const;

    bool isCff() const { return m_cff; } // CFF outlines (embedded as OpenType), else TrueType
    const std::string& postScriptName() const { return m_postScriptName; }

    // Font descriptor values, in thousandths of the text size.
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }
    int capHeight() const { return m_capHeight; }
    const int* boundingBox() const { return m_bbox; }
    double italicAngle() const { return m_italicAngle; }
    bool fixedPitch() const { return m_fixedPitch; }

private:
    InstalledFont() = default;
    // The font in `file` (face `index`), or nullptr when it has no outlines this engine can embed.
    // Throws EngineError 6 when its licence forbids embedding.
    static std::shared_ptr<InstalledFont> open(const char* file, int index, const QString& family);
    int toThousandths(double units) const;

    hb_blob_t* m_blob = nullptr;
    hb_face_t* m_face = nullptr;
    hb_font_t* m_font = nullptr;
    unsigned m_unitsPerEm = 1000;
    unsigned m_glyphCount = 0;
    unsigned m_missingGlyph = 0;
    bool m_cff = false;
    bool m_mayBeSubset = true;
    std::string m_postScriptName;
    int m_ascent = 0;
    int m_descent = 0;
    int m_capHeight = 0;
    int m_bbox[4] = {0, 0, 0, 0};
    double m_italicAngle = 0;
    bool m_fixedPitch = false;
};

} // namespace pdfengine
