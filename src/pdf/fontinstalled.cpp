/*
 * Finds an installed font through fontconfig and wraps its HarfBuzz blob, face and font so that
 * the engine can embed it. find asks fontconfig for a sorted candidate list, keeps only candidates
 * whose family equals the request, and passes each to open until one loads. open checks the
 * outline format and the OS/2 embedding bits, then reads metrics, bounding box, italic angle and
 * PostScript name once and stores them. glyphFor, advance and subset then serve the embedding
 * code, with metrics in thousandths of the em and glyph ids left unchanged by subsetting.
 */
#include "pdf/fontinstalled.h"

#include "pdf/engine_p.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace pdfengine {

namespace {

// OS/2 fsType bits that decide whether a font may go into a document.
constexpr unsigned restrictedLicenseEmbedding = 0x0002;
// When bit 8 is set, subset keeps every glyph. When bit 9 is set, open refuses the font, as it
// does for restricted-licence embedding.
constexpr unsigned noSubsetting = 0x0100;
constexpr unsigned bitmapEmbeddingOnly = 0x0200;

// Holds one reference to an sfnt table and releases it when it goes out of scope. A table the face
// lacks gives length 0, which has() and the length tests in open depend on.
struct Table
{
    hb_blob_t* blob;
    const unsigned char* data;
    unsigned length;
    Table(hb_face_t* face, hb_tag_t tag) : blob(hb_face_reference_table(face, tag))
    {
        data = reinterpret_cast<const unsigned char*>(hb_blob_get_data(blob, &length));
    }
    ~Table() { hb_blob_destroy(blob); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    // The readers below do no bounds checks, so callers test has() first. For example,
    // head.has(36, 8) guards the four bbox values at 36..43.
    bool has(unsigned offset, unsigned size) const { return data != nullptr && offset + size <= length; }
    unsigned u16(unsigned offset) const { return (unsigned(data[offset]) << 8) | data[offset + 1]; }
    // Reinterprets the 16 bits as two's complement, so 0xFFF6 reads as -10.
    int s16(unsigned offset) const { return static_cast<short>(u16(offset)); }
    std::uint32_t u32(unsigned offset) const { return (std::uint32_t(u16(offset)) << 16) | u16(offset + 2); }
};

struct FcPatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

// A fontconfig pattern can carry several family names. Any one of them that equals `wanted` after
// trimming, ignoring case, is a match.
bool familyMatches(FcPattern* match, const QString& wanted)
{
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        if (QString::fromUtf8(reinterpret_cast<const char*>(family)).trimmed().compare(wanted, Qt::CaseInsensitive) ==
            0) {
            return true;
        }
    }
    return false;
}

// A name usable after the subset tag in /BaseFont: printable ASCII without delimiters or blanks.
std::string cleanPostScriptName(const std::string& name, const QString& family)
{
    std::string clean;
    for (char c : name) {
        // Keeps bytes 0x21 to 0x7E except PDF delimiters and '#'. Bytes of non-ASCII UTF-8 fail
        // the range test whether char is signed or not. For example, "My Font(Bold)" becomes
        // "MyFontBold".
        if (c > ' ' && c < 127 && std::string("()<>[]{}/%#").find(c) == std::string::npos) {
            clean += c;
        }
    }
    // When nothing usable is left, the ASCII letters and digits of the family are used instead,
    // and "Font" is used when even those are absent.
    if (clean.empty()) {
        for (QChar c : family) {
            if (c.isLetterOrNumber() && c.unicode() < 127) {
                clean += static_cast<char>(c.unicode());
            }
        }
    }
    return clean.empty() ? std::string("Font") : clean;
}

} // namespace

std::shared_ptr<InstalledFont> InstalledFont::find(const QString& family)
{
    const QString wanted = family.trimmed();
    if (wanted.isEmpty()) {
        fail(PdfErrorCode::FontUnavailable);
    }
    // FcFontSort needs the config and default substitutions applied to the pattern first, which
    // the next lines do.
    FcPatternPtr pattern(FcPatternCreate());
    if (!pattern) {
        throw std::bad_alloc();
    }
    const QByteArray familyUtf8 = wanted.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.constData()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // fontconfig always offers some font, best match first; only one of the family asked for will
    // do. A family may come in several formats (Type 1 beside OpenType): the first file this engine
    // can embed is taken.
    std::unique_ptr<FcFontSet, void (*)(FcFontSet*)> candidates(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    // A null set from FcFontSort ends the loop at once, so find then fails with FontUnavailable.
    for (int i = 0; candidates && i < candidates->nfont; ++i) {
        FcPattern* candidate = candidates->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        // Skips fontconfig's fallback fonts of other families and any candidate without a file
        // path.
        if (!familyMatches(candidate, wanted) || FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        // A candidate without FC_INDEX keeps index 0, the first face.
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        // A nullptr from open moves on to the next candidate. A licence refusal thrown by open is
        // not caught here, so it ends the search.
        if (std::shared_ptr<InstalledFont> font = open(reinterpret_cast<const char*>(file), index, wanted)) {
            return font;
        }
    }
    fail(PdfErrorCode::FontUnavailable);
}

std::shared_ptr<InstalledFont> InstalledFont::open(const char* file, int index, const QString& family)
{
    // Created with new because the constructor is private. Each early return drops `font`, and its
    // destructor releases whatever was created so far.
    std::shared_ptr<InstalledFont> font(new InstalledFont);
    font->m_blob = hb_blob_create_from_file_or_fail(file);
    if (font->m_blob == nullptr) {
        return nullptr;
    }
    // The low 16 bits pick the face in a collection; the high bits a named instance.
    font->m_face = hb_face_create(font->m_blob, static_cast<unsigned>(index) & 0xFFFFu);
    font->m_glyphCount = hb_face_get_glyph_count(font->m_face);
    font->m_unitsPerEm = hb_face_get_upem(font->m_face);
    // toThousandths divides by units per em, so a face with zero glyphs or a zero em is refused
    // here.
    if (font->m_glyphCount == 0 || font->m_unitsPerEm == 0) {
        return nullptr;
    }

    const bool hasGlyf = Table(font->m_face, HB_TAG('g', 'l', 'y', 'f')).length > 0;
    const bool hasCff = Table(font->m_face, HB_TAG('C', 'F', 'F', ' ')).length > 0;
    if (!hasGlyf && !hasCff) {
        // Bitmap-only, or outlines this engine cannot embed (CFF2).
        return nullptr;
    }
    // A face that has both glyf and CFF is treated as TrueType.
    font->m_cff = !hasGlyf;

    {
        Table os2(font->m_face, HB_TAG('O', 'S', '/', '2'));
        // A missing or short OS/2 table skips the licence check and leaves subsetting allowed.
        if (os2.has(8, 2)) {
            const unsigned fsType = os2.u16(8);
            if ((fsType & restrictedLicenseEmbedding) != 0 || (fsType & bitmapEmbeddingOnly) != 0) {
                fail(PdfErrorCode::FontUnavailable);
            }
            font->m_mayBeSubset = (fsType & noSubsetting) == 0;
        }
    }

    font->m_font = hb_font_create(font->m_face);
    // With the scale equal to units per em, HarfBuzz reports font units, which toThousandths then
    // converts.
    hb_font_set_scale(font->m_font, static_cast<int>(font->m_unitsPerEm), static_cast<int>(font->m_unitsPerEm));
    hb_glyph_extents_t box{};
    hb_codepoint_t question = 0;
    // A glyph 0 with no extents or a zero-size box would draw nothing, so the font's '?' glyph
    // stands in when it exists. Otherwise glyph 0 stays.
    if ((!hb_font_get_glyph_extents(font->m_font, 0, &box) || box.width == 0 || box.height == 0) &&
        hb_font_get_nominal_glyph(font->m_font, '?', &question) && question < font->m_glyphCount) {
        font->m_missingGlyph = question;
    }

    hb_font_extents_t extents{};
    hb_font_get_h_extents(font->m_font, &extents);
    font->m_ascent = font->toThousandths(extents.ascender);
    font->m_descent = font->toThousandths(extents.descender);
    hb_position_t capHeight = 0;
    // Falls back to the ascent when the font gives no cap height.
    font->m_capHeight = hb_ot_metrics_get_position(font->m_font, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight)
                            ? font->toThousandths(capHeight)
                            : font->m_ascent;
    {
        Table head(font->m_face, HB_TAG('h', 'e', 'a', 'd'));
        // xMin, yMin, xMax and yMax are signed 16-bit values. With 2048 units per em, an xMin of
        // -1024 becomes -500.
        if (head.has(36, 8)) {
            for (int i = 0; i < 4; ++i) {
                font->m_bbox[i] = font->toThousandths(head.s16(36 + 2 * static_cast<unsigned>(i)));
            }
        }
        Table post(font->m_face, HB_TAG('p', 'o', 's', 't'));
        if (post.has(4, 12)) {
            // italicAngle is 16.16 fixed point, so 0xFFF40000 becomes -786432 / 65536 = -12.0. The
            // uint32 at 12 is isFixedPitch.
            font->m_italicAngle = static_cast<std::int32_t>(post.u32(4)) / 65536.0;
            font->m_fixedPitch = post.u32(12) != 0;
        }
    }

    // `size` goes in as the buffer length. A longer name is cut to fit, and the zeroed buffer
    // makes a missing name read as empty.
    char name[128] = {};
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(font->m_face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, name);
    font->m_postScriptName = cleanPostScriptName(name, family);
    return font;
}

InstalledFont::~InstalledFont()
{
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
    hb_blob_destroy(m_blob);
}

// Rounds to the nearest thousandth. For example, 1024 units at 2048 per em gives 500, and at 1000
// per em the value is unchanged.
int InstalledFont::toThousandths(double units) const
{
    return static_cast<int>(std::lround(units * 1000.0 / m_unitsPerEm));
}

unsigned InstalledFont::glyphFor(char32_t c) const
{
    hb_codepoint_t glyph = 0;
    // Glyph 0 and ids past the glyph count count as missing, so the caller always gets something
    // visible.
    if (!hb_font_get_nominal_glyph(m_font, c, &glyph) || glyph == 0 || glyph >= m_glyphCount) {
        return m_missingGlyph;
    }
    return glyph;
}

int InstalledFont::advance(unsigned gid) const
{
    return toThousandths(hb_font_get_glyph_h_advance(m_font, gid));
}

std::string InstalledFont::subset(const std::set<unsigned>& glyphs, const std::set<char32_t>& characters) const
{
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr) {
        throw std::bad_alloc();
    }
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    // Glyph 0 is always kept, because PDF viewers fall back to it for codes without a glyph.
    hb_set_add(glyphSet, 0);
    if (m_mayBeSubset) {
        for (unsigned gid : glyphs) {
            hb_set_add(glyphSet, gid);
        }
    } else {
        // The licence allows embedding only the whole font.
        hb_set_add_range(glyphSet, 0, m_glyphCount - 1);
    }
    // These code points make up the cmap of the subset.
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (char32_t c : characters) {
        hb_set_add(unicodes, c);
    }
    // Text is drawn glyph by glyph, so the layout tables would only add weight.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
                         HB_TAG('k', 'e', 'r', 'n'), HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F')}) {
        hb_set_add(dropped, tag);
    }
    // Glyph ids stay as they are, so text already drawn keeps its codes when the subset grows.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
    hb_face_t* result = hb_subset_or_fail(m_face, input);
    // The input is released before the result is tested, so the throw below does not leak it.
    hb_subset_input_destroy(input);
    if (result == nullptr) {
        throw std::runtime_error("font subsetting failed");
    }
    hb_blob_t* blob = hb_face_reference_blob(result);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    // The bytes are copied out because `data` points into the blob, which the next two lines
    // release.
    std::string bytes(data != nullptr ? data : "", length);
    hb_blob_destroy(blob);
    hb_face_destroy(result);
    if (bytes.empty()) {
        throw std::runtime_error("font subsetting failed");
    }
    return bytes;
}

} // namespace pdfengine
