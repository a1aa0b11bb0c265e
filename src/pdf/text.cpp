// Fonts and text.
//
// Standard fonts are referred to by name and not embedded; the ten text fonts use WinAnsiEncoding
// and carry their widths, so every reader lays the text out as GetTextWidth measured it.
//
// An installed font is embedded as a composite font (Type0, Identity-H, codes are glyph ids) with
// /W widths and a ToUnicode map, so the text can be searched and copied. Its outlines are subset
// per document when text is first drawn there: the subset covers the characters given to
// AddSubsettedFont and grows, in the same font objects, whenever DrawText meets a glyph it does not
// hold yet. Glyph ids are kept as they are in the installed file, so text drawn earlier keeps its
// codes when the subset grows. CompressFonts applies to font data written from then on, which is
// when text first reaches a document. Characters without a glyph are drawn as the font's
// missing-glyph box (glyph 0) and extracted as U+FFFD; a font whose box is empty shows its question
// mark instead. Text is drawn one glyph per character in the font's nominal advances: no shaping,
// kerning or bidirectional reordering.

#include "pdf/engine_p.h"
#include "pdf/fontinstalled.h"
#include "pdf/pagecanvas.h"
#include "pdf/pageresource.h"
#include "pdf/standardfonts.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QUtil.hh>

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace pdfengine;

namespace {

std::u32string toUtf32(const QString& text)
{
    std::u32string result;
    for (char32_t c : text.toUcs4()) {
        result += c;
    }
    return result;
}

std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        auto b = static_cast<unsigned char>(byte);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string hex16(unsigned value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04X", value & 0xFFFFu);
    return buffer;
}

// A character as UTF-16BE hex digits, for ToUnicode.
std::string utf16Hex(char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    if (c < 0x10000) {
        return hex16(c);
    }
    c -= 0x10000;
    return hex16(0xD800 + (c >> 10)) + hex16(0xDC00 + (c & 0x3FF));
}

void setStreamData(QPDFObjectHandle stream, const std::string& data, bool compress)
{
    if (!compress) {
        stream.replaceStreamData(data, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        return;
    }
    Pl_Buffer buffer("font data");
    Pl_Flate flate("font data", &buffer, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    flate.finish();
    std::unique_ptr<Buffer> compressed(buffer.getBuffer());
    stream.replaceStreamData(std::string(reinterpret_cast<const char*>(compressed->getBuffer()), compressed->getSize()),
                             QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
}

// Six capital letters naming this particular subset, as the PDF standard asks of subset fonts.
std::string subsetTag(const std::map<unsigned, char32_t>& glyphs)
{
    std::uint32_t hash = 2166136261u;
    for (const auto& entry : glyphs) {
        hash = (hash ^ entry.first) * 16777619u;
    }
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

std::string widthsArray(const InstalledFont& font, const std::map<unsigned, char32_t>& glyphs)
{
    std::string out = "[";
    long previous = -2;
    for (const auto& entry : glyphs) {
        const long gid = entry.first;
        if (gid != previous + 1) {
            if (previous >= 0) {
                out += "]";
            }
            out += " " + std::to_string(gid) + " [";
        } else {
            out += " ";
        }
        out += std::to_string(font.advance(entry.first));
        previous = gid;
    }
    if (previous >= 0) {
        out += "]";
    }
    return out + " ]";
}

std::string toUnicodeCMap(const std::map<unsigned, char32_t>& glyphs)
{
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<unsigned, char32_t>> entries(glyphs.begin(), glyphs.end());
    for (size_t start = 0; start < entries.size(); start += 100) {
        const size_t end = std::min(entries.size(), start + 100);
        out += std::to_string(end - start) + " beginbfchar\n";
        for (size_t i = start; i < end; ++i) {
            out += "<" + hex16(entries[i].first) + "> <" + utf16Hex(entries[i].second) + ">\n";
        }
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QPDFObjectHandle makeStandardFont(QPDF& pdf, int index)
{
    const StandardFontMetrics& metrics = standardFontMetrics(index);
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName(std::string("/") + metrics.baseFont));
    if (!metrics.builtInEncoding) {
        font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    }
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    for (unsigned short width : metrics.widths) {
        widths.appendItem(QPDFObjectHandle::newInteger(width));
    }
    font.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(32));
    font.replaceKey("/LastChar", QPDFObjectHandle::newInteger(255));
    font.replaceKey("/Widths", widths);
    return pdf.makeIndirectObject(font);
}

void makeEmbeddedFont(QPDF& pdf, const InstalledFont& installed, DocumentFont& objects)
{
    objects.fontFile = QPDFObjectHandle::newStream(&pdf);
    objects.toUnicode = QPDFObjectHandle::newStream(&pdf);

    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    // Symbolic: the glyphs are addressed by id, not through a standard character set.
    int flags = 4;
    if (installed.fixedPitch()) {
        flags |= 1;
    }
    if (installed.italicAngle() != 0) {
        flags |= 64;
    }
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(flags));
    const int* bbox = installed.boundingBox();
    descriptor.replaceKey("/FontBBox",
                          QPDFObjectHandle::parse("[" + std::to_string(bbox[0]) + " " + std::to_string(bbox[1]) + " " +
                                                  std::to_string(bbox[2]) + " " + std::to_string(bbox[3]) + "]"));
    descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newReal(installed.italicAngle(), 2));
    descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(installed.ascent()));
    descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(installed.descent()));
    descriptor.replaceKey("/CapHeight", QPDFObjectHandle::newInteger(installed.capHeight()));
    descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
    if (installed.isCff()) {
        objects.fontFile.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/OpenType"));
        descriptor.replaceKey("/FontFile3", objects.fontFile);
    } else {
        descriptor.replaceKey("/FontFile2", objects.fontFile);
    }
    objects.descriptor = pdf.makeIndirectObject(descriptor);

    QPDFObjectHandle descendant = QPDFObjectHandle::newDictionary();
    descendant.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    descendant.replaceKey("/Subtype", QPDFObjectHandle::newName(installed.isCff() ? "/CIDFontType0" : "/CIDFontType2"));
    descendant.replaceKey("/CIDSystemInfo",
                          QPDFObjectHandle::parse("<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"));
    descendant.replaceKey("/FontDescriptor", objects.descriptor);
    if (!installed.isCff()) {
        descendant.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));
    }
    objects.descendant = pdf.makeIndirectObject(descendant);

    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
    font.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
    QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
    descendants.appendItem(objects.descendant);
    font.replaceKey("/DescendantFonts", descendants);
    font.replaceKey("/ToUnicode", objects.toUnicode);
    objects.font = pdf.makeIndirectObject(font);
}

// Writes the subset, its widths, its ToUnicode map and its name into the document's font objects.
void writeSubset(const InstalledFont& installed, DocumentFont& objects, bool compress)
{
    std::set<unsigned> glyphs;
    std::set<char32_t> characters;
    for (const auto& [glyph, character] : objects.glyphs) {
        glyphs.insert(glyph);
        characters.insert(character);
    }
    const std::string data = installed.subset(glyphs, characters);
    setStreamData(objects.fontFile, data, compress);
    if (!installed.isCff()) {
        objects.fontFile.getDict().replaceKey("/Length1",
                                              QPDFObjectHandle::newInteger(static_cast<long long>(data.size())));
    }
    setStreamData(objects.toUnicode, toUnicodeCMap(objects.glyphs), compress);
    objects.descendant.replaceKey("/W", QPDFObjectHandle::parse(widthsArray(installed, objects.glyphs)));
    const std::string name = "/" + subsetTag(objects.glyphs) + "+" + installed.postScriptName();
    objects.font.replaceKey("/BaseFont", QPDFObjectHandle::newName(name));
    objects.descendant.replaceKey("/BaseFont", QPDFObjectHandle::newName(name));
    objects.descriptor.replaceKey("/FontName", QPDFObjectHandle::newName(name));
}

void addGlyph(DocumentFont& objects, const InstalledFont& installed, char32_t c)
{
    const unsigned gid = installed.glyphFor(c);
    if (gid == installed.missingGlyph()) {
        // Several characters may share the stand-in; text extraction shows what it looks like.
        objects.glyphs.emplace(gid, gid == 0 ? char32_t(0xFFFD) : char32_t('?'));
    } else {
        objects.glyphs.emplace(gid, c);
    }
}

// The font's objects in the document with handle `handle`, made (or made again, if the document's
// QPDF changed) when needed; an embedded subset is extended to cover `text`.
DocumentFont& documentFont(TextFont& font, int handle, Document& document, const std::u32string& text, bool compress)
{
    // Forget the objects of documents that are gone.
    for (auto it = font.documents.begin(); it != font.documents.end();) {
        it = it->second.pdf.expired() ? font.documents.erase(it) : std::next(it);
    }
    DocumentFont& objects = font.documents[handle];
    const bool fresh = objects.pdf.lock() != document.pdf;
    if (fresh) {
        objects = DocumentFont();
        objects.pdf = document.pdf;
        if (font.standardIndex >= 0) {
            objects.font = makeStandardFont(*document.pdf, font.standardIndex);
            return objects;
        }
        makeEmbeddedFont(*document.pdf, *font.installed, objects);
        objects.glyphs.emplace(0, char32_t(0xFFFD));
        addGlyph(objects, *font.installed, char32_t(0xFFFF)); // the stand-in for missing characters
        for (char32_t c : font.characters) {
            addGlyph(objects, *font.installed, c);
        }
    }
    if (font.standardIndex >= 0) {
        return objects;
    }
    const size_t before = objects.glyphs.size();
    for (char32_t c : text) {
        addGlyph(objects, *font.installed, c);
    }
    if (fresh || objects.glyphs.size() != before) {
        writeSubset(*font.installed, objects, compress);
    }
    return objects;
}

// What DrawText writes between the string delimiters < and >, and its width in thousandths.
std::pair<std::string, double> encodeText(const TextFont& font, const std::u32string& text)
{
    if (font.standardIndex >= 0) {
        const std::string bytes = encodeForStandardFont(font.standardIndex, text);
        return {hex(bytes), standardTextWidth(font.standardIndex, bytes)};
    }
    std::string codes;
    double width = 0;
    for (char32_t c : text) {
        const unsigned gid = font.installed->glyphFor(c);
        codes += hex16(gid);
        width += font.installed->advance(gid);
    }
    return {codes, width};
}

} // namespace

int PdfComponent::AddStandardFont(int index)
{
    return d->guard(0, [&] {
        if (index < 0 || index >= standardFontCount) {
            fail(PdfErrorCode::BadArgument);
        }
        TextFont font;
        font.standardIndex = index;
        const int handle = d->newHandle();
        d->text.fonts.emplace(handle, std::move(font));
        return handle;
    });
}

int PdfComponent::AddSubsettedFont(const QString& family, int options, const QString& characters)
{
    // `options` chooses nothing yet: every installed font is embedded as a subset.
    Q_UNUSED(options);
    return d->guard(0, [&] {
        TextFont font;
        font.installed = InstalledFont::find(family);
        for (char32_t c : toUtf32(characters)) {
            font.characters.insert(c);
        }
        const int handle = d->newHandle();
        d->text.fonts.emplace(handle, std::move(font));
        return handle;
    });
}

int PdfComponent::SelectFont(int font)
{
    return d->guard(0, [&] {
        if (d->text.fonts.count(font) == 0) {
            fail(PdfErrorCode::BadArgument);
        }
        d->text.selectedFont = font;
        return 1;
    });
}

int PdfComponent::SetTextSize(double size)
{
    return d->guard(0, [&] {
        if (!std::isfinite(size) || size <= 0) {
            fail(PdfErrorCode::BadArgument);
        }
        d->text.size = size;
        return 1;
    });
}

int PdfComponent::SetTextColor(double red, double green, double blue)
{
    return d->guard(0, [&] {
        auto component = [](double value) {
            return std::isfinite(value) ? std::clamp(value, 0.0, 255.0) / 255.0 : 0.0;
        };
        d->text.red = component(red);
        d->text.green = component(green);
        d->text.blue = component(blue);
        return 1;
    });
}

QString PdfComponent::GetSubsetString(const QString& text)
{
    return d->guard(QString(), [&] { return text; });
}

int PdfComponent::DrawText(double x, double y, const QString& text)
{
    return d->guard(0, [&] {
        auto found = d->text.fonts.find(d->text.selectedFont);
        if (found == d->text.fonts.end() || !std::isfinite(x) || !std::isfinite(y)) {
            fail(PdfErrorCode::BadArgument);
        }
        TextFont& font = found->second;
        Document& document = d->selected();
        QPDFPageObjectHelper page = d->selectedPage();
        const std::u32string characters = toUtf32(text);
        if (characters.empty()) {
            return 1;
        }
        DocumentFont& objects = documentFont(font, d->selectedDocument, document, characters, d->text.compressFonts);
        if (font.installed && font.installed->isCff()) {
            // OpenType font programs (FontFile3 /OpenType) came with PDF 1.6.
            document.minimumVersion.updateIfGreater(PDFVersion(1, 6, 0));
        }
        const std::string name = pageResourceFor(page, "/Font", objects.font, "/F");
        const TextState& t = d->text;
        const std::string content = "BT\n" + name + " " + pdfNumber(t.size) + " Tf\n" + pdfNumber(t.red) + " " +
                                    pdfNumber(t.green) + " " + pdfNumber(t.blue) + " rg\n" + pdfNumber(x) + " " +
                                    pdfNumber(y) + " Td\n<" + encodeText(font, characters).first + "> Tj\nET";
        drawOnPage(document, page, content);
        return 1;
    });
}

double PdfComponent::GetTextWidth(const QString& text)
{
    return d->guard(0.0, [&] {
        auto found = d->text.fonts.find(d->text.selectedFont);
        if (found == d->text.fonts.end()) {
            fail(PdfErrorCode::BadArgument);
        }
        return encodeText(found->second, toUtf32(text)).second * d->text.size / 1000.0;
    });
}

int PdfComponent::CompressFonts(int flag)
{
    return d->guard(0, [&] {
        d->text.compressFonts = flag != 0;
        return 1;
    });
}

int PdfComponent::CombineLayers()
{
    return d->guard(0, [&] {
        d->selectedPage().coalesceContentStreams();
        return 1;
    });
}
