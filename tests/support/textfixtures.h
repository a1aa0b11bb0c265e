#pragma once

// Readers and fixtures for text, fonts and captured pages.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace testsupport {

struct TextBox
{
    QString text;
    QRectF box; // points, as a reader shows the page: origin top-left, y down
};

// Words of page `page` (1-based) as poppler lays them out.
QList<TextBox> textBoxes(const QString& path, int page);
// The first word box whose text is `text`, or nothing.
std::optional<QRectF> textBox(const QString& path, int page, const QString& text);

// Smallest rectangle holding every pixel for which `ink` holds; null when there is none.
QRect inkBounds(const QImage& image, const std::function<bool(QRgb)>& ink);
bool isDark(QRgb pixel);

struct EmbeddedFont
{
    QString baseFont;        // the Type0 font's /BaseFont
    QString descendantType;  // /CIDFontType2 or /CIDFontType0
    qint64 fontFileSize = 0; // decoded length of the embedded font program
    bool hasToUnicode = false;
};

// Composite (Type0) fonts in the resources of page `page`.
QList<EmbeddedFont> embeddedFonts(const QString& path, int page);

// A one-page PDF whose media box is 0 0 width height, with 20-point black squares in its four
// corners and a grey block in its lower-left part, with /Rotate and /CropBox as given.
bool writeMarkedPagePdf(const QString& path, double width, double height, int rotate,
                        std::optional<QRectF> cropBox = std::nullopt);

// A one-page A4 PDF whose content stream is `content`, as it is (no font resources).
bool writeContentPdf(const QString& path, const QByteArray& content);

// Writes into `folder` a copy of the installed font file `source` whose family `family` is renamed
// `renamed` (same length) and whose OS/2 embedding flags are `fsType`, and makes it known to
// fontconfig for this process. Returns the copy's path, or "" on failure.
QString installFontVariant(const QString& folder, const QString& source, const QString& family, const QString& renamed,
                           quint16 fsType);

// The file fontconfig gives for `family`, or "" when none of that family is installed.
QString installedFontFile(const QString& family);

} // namespace testsupport
