/*
 * Draws missing form-field appearances when the AcroForm sets /NeedAppearances to true.
 * settleAppearances visits every widget on every page and acts by field type. Buttons get /AS
 * matched to their value, text fields and combo boxes get a new normal appearance drawn here, and
 * list boxes get qpdf's drawing copied into an unfiltered stream. Text drawing parses the default
 * appearance string for font and size, finds the font's encoding and widths from /DR or the
 * standard metrics, and wraps or shrinks the text to fit. It then writes a form XObject that
 * carries its own font resource. A widget whose drawing throws keeps what it had, and the flag is
 * removed at the end.
 */
#include "pdf/formappearance.h"

#include "pdf/pagecanvas.h"
#include "pdf/pagecopy.h"
#include "pdf/standardfonts.h"

#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QUtil.hh>

#include <QString>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace pdfengine {

namespace {

// Inset of the text from the widget edge, in points. The clip rectangle is inset by half of it.
constexpr double padding = 2.0;
constexpr double lineSpacing = 1.15; // of the font size
constexpr double maxAutomaticSize = 12.0;
constexpr double minAutomaticSize = 4.0;
// wrapLines stops taking words once this many lines have been produced.
constexpr int maxLines = 1000;
// No box shows more characters than this; a longer value would only cost time to lay out.
constexpr qsizetype maxShownCharacters = 10000;

// What the field's default appearance string says: its font resource, size, and the rest (colour).
struct DefaultAppearance
{
    // Used when the appearance string has no Tf.
    std::string fontName = "/Helv";
    double size = 0;
    // All tokens are kept so that withSize can change only the size and leave colour operators as
    // they were.
    std::vector<std::string> tokens;
    // Index of the size operand in tokens, or -1 when no Tf was found.
    int sizeToken = -1;

    // For "/Helv 0 Tf 0 g" with sizeToken 1, this gives the same tokens with 0 replaced by
    // pdfNumber(value). Without a Tf, a Tf with fontName is appended after the other tokens.
    std::string withSize(double value) const
    {
        std::string text;
        for (int i = 0; i < int(tokens.size()); ++i) {
            text += (i == sizeToken ? pdfNumber(value) : tokens[size_t(i)]) + ' ';
        }
        if (sizeToken < 0) {
            text += fontName + ' ' + pdfNumber(value) + " Tf";
        }
        return text;
    }
};

DefaultAppearance parseDefaultAppearance(const std::string& text)
{
    DefaultAppearance da;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        da.tokens.push_back(token);
    }
    // rfind(x, 0) == 0 for "starts with": the fuzz build compiles the engine as C++17 (fuzz/CMakeLists.txt).
    for (int i = 2; i < int(da.tokens.size()); ++i) {
        // The last Tf wins, since the loop does not stop. A negative or non-numeric size becomes
        // 0, which the drawing treats as automatic size.
        if (da.tokens[size_t(i)] == "Tf" && da.tokens[size_t(i - 2)].rfind('/', 0) == 0) {
            da.fontName = da.tokens[size_t(i - 2)];
            da.size = std::max(0.0, std::atof(da.tokens[size_t(i - 1)].c_str()));
            da.sizeToken = i - 1;
        }
    }
    return da;
}

// The font the text is shown in: its encoding and the width of each code in text-space units.
struct FieldFont
{
    QPDFObjectHandle dictionary;
    bool macRoman = false;
    // Width in text space per unit of size. Codes without data get half an em.
    std::vector<double> widths = std::vector<double>(256, 0.5);

    std::string encode(const std::string& utf8) const
    {
        // Characters the encoding lacks become '?', so each output byte is one code of the font.
        return macRoman ? QUtil::utf8_to_mac_roman(utf8, '?') : QUtil::utf8_to_win_ansi(utf8, '?');
    }
    double width(const std::string& bytes, double size) const
    {
        double total = 0;
        for (unsigned char c : bytes) {
            total += widths[c];
        }
        // For example, Helvetica "AB" at size 10 is (0.667 + 0.667) * 10 = 13.34.
        return total * size;
    }
};

FieldFont fieldFont(QPDF& pdf, QPDFObjectHandle dr, const std::string& name)
{
    FieldFont font;
    // Looks up the font that the appearance string names in /DR /Font. When it is missing, a new
    // indirect Helvetica in WinAnsi is made, and it later goes into the appearance's own
    // resources.
    font.dictionary = dr.getKey("/Font").getKey(name);
    if (!font.dictionary.isDictionary()) {
        font.dictionary = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    }
    QPDFObjectHandle encoding = font.dictionary.getKey("/Encoding");
    font.macRoman = encoding.isNameAndEquals("/MacRomanEncoding");
    QPDFObjectHandle widths = font.dictionary.getKey("/Widths");
    QPDFObjectHandle first = font.dictionary.getKey("/FirstChar");
    // Item i of /Widths is code FirstChar + i, so with FirstChar 32 item 1 is code 33. Codes
    // outside 0..255 are skipped, and once /Widths is found the standard metrics are not
    // consulted.
    if (widths.isArray() && first.isInteger()) {
        const long long firstChar = first.getIntValue();
        for (int i = 0; i < widths.getArrayNItems(); ++i) {
            const long long code = firstChar + i;
            QPDFObjectHandle w = widths.getArrayItem(i);
            if (code >= 0 && code < 256 && w.isNumber()) {
                font.widths[size_t(code)] = w.getNumericValue() / 1000.0;
            }
        }
        return font;
    }
    std::string baseFont = font.dictionary.getKey("/BaseFont").isName()
                               ? font.dictionary.getKey("/BaseFont").getName().substr(1)
                               : std::string("Helvetica");
    // Arial and any name beginning "Helv" take Helvetica's metrics. A name that is not a standard
    // font keeps 0.5 for every code.
    if (baseFont == "Arial" || baseFont.rfind("Helv", 0) == 0) {
        baseFont = "Helvetica";
    }
    for (int index = 0; index < standardFontCount; ++index) {
        const StandardFontMetrics& metrics = standardFontMetrics(index);
        if (baseFont == metrics.baseFont) {
            for (int code = 32; code < 256; ++code) {
                // The standard table starts at code 32. Zero entries and codes below 32 keep the
                // default 0.5.
                const unsigned short w = metrics.widths[code - 32];
                font.widths[size_t(code)] = w ? w / 1000.0 : 0.5;
            }
            break;
        }
    }
    return font;
}

std::vector<std::string> splitLines(const std::string& text)
{
    // Starts with one empty line, so empty text gives one empty line. CR LF counts as one break, a
    // lone CR or LF counts as one each, and a trailing break adds a final empty line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Breaks encoded lines at blanks so that each fits `width`; a word longer than the line is broken
// between characters.
std::vector<std::string> wrapLines(const std::vector<std::string>& lines, const FieldFont& font, double size,
                                   double width)
{
    std::vector<std::string> wrapped;
    for (const std::string& line : lines) {
        std::string current;
        size_t i = 0;
        // `<=` lets the last word after the final blank be taken. For "ab cd", the words are "ab"
        // then "cd", and i ends at 6, past the size of 5.
        while (i <= line.size() && int(wrapped.size()) < maxLines) {
            const size_t blank = std::min(line.find(' ', i), line.size());
            std::string word = line.substr(i, blank - i);
            const std::string candidate = current.empty() ? word : current + ' ' + word;
            // An empty word is accepted onto an empty line, so an empty paragraph still yields one
            // empty line.
            if (font.width(candidate, size) <= width || (current.empty() && word.empty())) {
                current = candidate;
            } else {
                // A word that does not fit ends the current line. It is then added character by
                // character, starting a new line whenever the next character would overflow, and
                // what is left stays open for the following words.
                if (!current.empty()) {
                    wrapped.push_back(current);
                }
                current.clear();
                for (char c : word) {
                    if (!current.empty() && font.width(current + c, size) > width) {
                        wrapped.push_back(current);
                        current.clear();
                    }
                    current += c;
                }
            }
            i = blank + 1;
        }
        // Each paragraph ends with its last, possibly empty, line, so no paragraph disappears.
        wrapped.push_back(current);
    }
    return wrapped;
}

// One, three or four numeric components choose gray, RGB or CMYK. Any other length, or a
// non-number, gives an empty string, and the caller then draws nothing.
std::string colourOperator(QPDFObjectHandle colour, bool stroke)
{
    if (!colour.isArray()) {
        return {};
    }
    std::string text;
    for (QPDFObjectHandle component : colour.aitems()) {
        if (!component.isNumber()) {
            return {};
        }
        text += pdfNumber(component.getNumericValue()) + ' ';
    }
    switch (colour.getArrayNItems()) {
    case 1:
        return text + (stroke ? "G\n" : "g\n");
    case 3:
        return text + (stroke ? "RG\n" : "rg\n");
    case 4:
        return text + (stroke ? "K\n" : "k\n");
    default:
        return {};
    }
}

// Background and border as /MK asks, as a reader draws them for a field it builds itself.
std::string frame(QPDFObjectHandle widget, double width, double height)
{
    QPDFObjectHandle mk = widget.getKey("/MK");
    std::string content;
    const std::string background = colourOperator(mk.getKey("/BG"), false);
    if (!background.empty()) {
        content += background + "0 0 " + pdfNumber(width) + ' ' + pdfNumber(height) + " re f\n";
    }
    const std::string border = colourOperator(mk.getKey("/BC"), true);
    QPDFObjectHandle bs = widget.getKey("/BS").getKey("/W");
    const double line = bs.isNumber() ? std::clamp(bs.getNumericValue(), 0.0, 10.0) : 1.0;
    if (!border.empty() && line > 0) {
        content += border + pdfNumber(line) + " w " + pdfNumber(line / 2) + ' ' + pdfNumber(line / 2) + ' ' +
                   pdfNumber(width - line) + ' ' + pdfNumber(height - line) + " re S\n";
    }
    return content;
}

// Sets an absolute text matrix for each line, so positions do not accumulate. unparse writes the
// bytes as an escaped PDF string.
std::string showText(const std::string& bytes, double x, double y)
{
    return "1 0 0 1 " + pdfNumber(x) + ' ' + pdfNumber(y) + " Tm " + QPDFObjectHandle::newString(bytes).unparse() +
           " Tj\n";
}

// The text of a field of type /Tx, or a combo box's choice, drawn into a new normal appearance.
void drawTextField(QPDF& pdf, QPDFFormFieldObjectHelper field, QPDFAnnotationObjectHelper widget,
                   const std::string& value)
{
    const QPDFObjectHandle::Rectangle rect = widget.getRect();
    double width = std::fabs(rect.urx - rect.llx);
    double height = std::fabs(rect.ury - rect.lly);
    // Also refuses NaN sizes, since every comparison with NaN is false.
    if (!(width > 0 && height > 0 && width < 20000 && height < 20000)) {
        return;
    }
    QPDFObjectHandle rotation = widget.getObjectHandle().getKey("/MK").getKey("/R");
    // Normalises negative turns, so -90 becomes 270. A turn that is not a multiple of 90 gets no
    // /Matrix.
    const int turn = rotation.isInteger() ? int(((rotation.getIntValue() % 360) + 360) % 360) : 0;
    std::string matrix;
    if (turn == 90) {
        matrix = "[0 1 -1 0 0 0]";
    } else if (turn == 180) {
        matrix = "[-1 0 0 -1 0 0]";
    } else if (turn == 270) {
        matrix = "[0 -1 1 0 0 0]";
    }
    // For quarter turns the text is laid out in the box turned on its side, and /Matrix turns it
    // back.
    if (turn == 90 || turn == 270) {
        std::swap(width, height);
    }

    const int flags = field.getFlags();
    const DefaultAppearance da = parseDefaultAppearance(field.getDefaultAppearance());
    QPDFObjectHandle dr = field.getDefaultResources();
    const FieldFont font = fieldFont(pdf, dr, da.fontName);
    // Cuts the value to maxShownCharacters UTF-16 units before it is encoded.
    std::string text = QString::fromStdString(value).left(maxShownCharacters).toStdString();
    if (flags & ff_tx_password) {
        // Shows one '*' for each UTF-16 unit of the value.
        text = std::string(size_t(QString::fromStdString(text).size()), '*');
    }
    // 0 is left, 1 is centred and 2 is right.
    const int quadding = std::clamp(field.getQuadding(), 0, 2);
    const double inner = width - 2 * padding;
    std::string content = "/Tx BMC\nq\n" + frame(widget.getObjectHandle(), width, height) + pdfNumber(padding / 2) +
                          ' ' + pdfNumber(padding / 2) + ' ' + pdfNumber(width - padding) + ' ' +
                          pdfNumber(height - padding) + " re W n\nBT\n";
    auto x = [&](double lineWidth) {
        return padding + (quadding == 0 ? 0.0 : (inner - lineWidth) / (quadding == 1 ? 2.0 : 1.0));
    };

    QPDFObjectHandle maxLen = field.getInheritableFieldValue("/MaxLen");
    // Comb spacing applies only to single-line, non-password fields with a MaxLen from 1 to 9999.
    const bool comb = (flags & ff_tx_comb) && !(flags & (ff_tx_multiline | ff_tx_password)) && maxLen.isInteger() &&
                      maxLen.getIntValue() > 0 && maxLen.getIntValue() < 10000;
    if (flags & ff_tx_multiline) {
        const std::vector<std::string> paragraphs = splitLines(font.encode(text));
        double size = da.size > 0 ? da.size : maxAutomaticSize;
        std::vector<std::string> lines = wrapLines(paragraphs, font, size, inner);
        // Only an automatic size shrinks, in 0.5 steps from 12 down to 4, until the wrapped lines
        // fit the height. At size 4 the text may still overflow and is clipped.
        while (da.size <= 0 && size > minAutomaticSize &&
               double(lines.size()) * size * lineSpacing > height - 2 * padding) {
            size = std::max(minAutomaticSize, size - 0.5);
            lines = wrapLines(paragraphs, font, size, inner);
        }
        content += da.withSize(size) + '\n';
        // The first baseline sits 0.85 of the size below the top padding.
        double y = height - padding - size * 0.85;
        for (const std::string& line : lines) {
            content += showText(line, x(font.width(line, size)), y);
            y -= size * lineSpacing;
        }
    } else {
        // A single-line field shows only the text before the first line break.
        std::string line = splitLines(font.encode(text)).front();
        double size = da.size;
        if (size <= 0) {
            // For example, height 20 gives (20 - 4) / 1.15 ≈ 13.9, clamped to 12. If the line is
            // then 150 wide against an inner width of 96, the size shrinks to 12 * 96 / 150 =
            // 7.68.
            size = std::clamp((height - 2 * padding) / lineSpacing, minAutomaticSize, maxAutomaticSize);
            const double natural = font.width(line, size);
            if (!comb && natural > inner && natural > 0) {
                size = std::max(minAutomaticSize, size * inner / natural);
            }
        }
        content += da.withSize(size) + '\n';
        // Centres the text vertically, treating 0.7 of the size as its visible height.
        const double y = (height - size * 0.7) / 2;
        if (comb) {
            // Each byte is centred in one of MaxLen equal cells across the full width, and bytes
            // past MaxLen are not shown.
            const double cell = width / double(maxLen.getIntValue());
            for (size_t i = 0; i < line.size() && i < size_t(maxLen.getIntValue()); ++i) {
                const std::string c(1, line[i]);
                content += showText(c, cell * double(i) + (cell - font.width(c, size)) / 2, y);
            }
        } else {
            content += showText(line, x(font.width(line, size)), y);
        }
    }
    content += "ET\nQ\nEMC\n";

    // The stream's resources hold only the font that the appearance string names, under that name.
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey(da.fontName, font.dictionary);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, content);
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, width, height)));
    dict.replaceKey("/Resources", resources);
    if (!matrix.empty()) {
        dict.replaceKey("/Matrix", QPDFObjectHandle::parse(matrix));
    }
    QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", stream);
    // Replaces the whole /AP, so any /D or /R appearances the widget had are dropped.
    widget.getObjectHandle().replaceKey("/AP", ap);
}

// Check boxes and radio buttons have their pictures already; the one that shows must match the value.
void showButtonState(QPDFFormFieldObjectHelper field, QPDFAnnotationObjectHelper widget)
{
    if (!field.isCheckbox() && !field.isRadioButton()) {
        return;
    }
    QPDFObjectHandle value = field.getValue();
    QPDFObjectHandle normal = widget.getAppearanceDictionary().getKey("/N");
    if (!value.isName() || !normal.isDictionary()) {
        return;
    }
    // A value naming a state that /N lacks shows /Off.
    const std::string state = normal.hasKey(value.getName()) ? value.getName() : std::string("/Off");
    widget.getObjectHandle().replaceKey("/AS", QPDFObjectHandle::newName(state));
}

// A list box's rows, as qpdf draws them. qpdf draws through a filter on the stream that only reading
// the stream applies, and a copy into another document would not carry the filter: the drawn rows go
// into a new stream.
void drawListBox(QPDF& pdf, QPDFFormFieldObjectHelper field, QPDFAnnotationObjectHelper widget)
{
    // Reading with qpdf_dl_generalized applies qpdf's filter. The new stream gets the drawn bytes,
    // and the filter keys are removed from its copied dictionary.
    field.generateAppearance(widget);
    QPDFObjectHandle normal = widget.getAppearanceStream("/N");
    if (!normal.isStream()) {
        return;
    }
    QPDFObjectHandle drawn = QPDFObjectHandle::newStream(&pdf, normal.getStreamData(qpdf_dl_generalized));
    // The shallow copy keeps /BBox, /Resources and the other keys of qpdf's stream.
    QPDFObjectHandle dict = normal.getDict().shallowCopy();
    for (const char* key : {"/Length", "/Filter", "/DecodeParms"}) {
        dict.removeKey(key);
    }
    drawn.replaceDict(dict);
    QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", drawn);
    widget.getObjectHandle().replaceKey("/AP", ap);
}

} // namespace

void settleAppearances(Document& document)
{
    QPDF& pdf = *document.pdf;
    QPDFObjectHandle acroForm = pdf.getRoot().getKey("/AcroForm");
    QPDFObjectHandle flag = acroForm.getKey("/NeedAppearances");
    // Acts only on a boolean true. Otherwise nothing changes, and the flag stays as it was.
    if (!flag.isBool() || !flag.getBoolValue()) {
        return;
    }
    QPDFAcroFormDocumentHelper& forms = formsOf(document);
    for (QPDFPageObjectHelper page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        for (QPDFAnnotationObjectHelper widget : page.getAnnotations("/Widget")) {
            try {
                QPDFFormFieldObjectHelper field = forms.getFieldForAnnotation(widget);
                // Widgets that belong to no field are left alone.
                if (field.isNull()) {
                    continue;
                }
                const std::string type = field.getFieldType();
                if (type == "/Btn") {
                    showButtonState(field, widget);
                } else if (type == "/Tx") {
                    drawTextField(pdf, field, widget, field.getValueAsString());
                } else if (type == "/Ch" && (field.getFlags() & ff_ch_combo)) {
                    // A combo box value may be an array, in which case its first item is shown. A
                    // value that is not a string draws an empty box.
                    QPDFObjectHandle value = field.getValue();
                    if (value.isArray() && value.getArrayNItems() > 0) {
                        value = value.getArrayItem(0);
                    }
                    drawTextField(pdf, field, widget, value.isString() ? value.getUTF8Value() : std::string());
                } else if (type == "/Ch") {
                    drawListBox(pdf, field, widget);
                }
            } catch (const std::exception&) {
                // This widget keeps the appearance it had; the others are still drawn.
            }
        }
    }
    // The flag is removed even when some widgets failed and kept their old appearance.
    acroForm.removeKey("/NeedAppearances");
}

} // namespace pdfengine
