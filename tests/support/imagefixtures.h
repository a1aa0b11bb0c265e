#pragma once

// Image files written in code for the image and rendering tests: each format with the layouts the
// engine must read (grey, palette, alpha, 16-bit, CMYK, orientation tags, interlacing).

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace testsupport {

// A w x h picture of four solid quadrants: red top-left, green top-right, blue bottom-left,
// yellow bottom-right. Big blocks of flat colour survive JPEG and any scaling.
QImage quadrantPicture(int width, int height);
// The colour of the quadrant at (column, row), each 0 or 1, in quadrantPicture().
QColor quadrantColor(int column, int row);

// The stored picture that a viewer shows as `upright` when the file carries EXIF/TIFF orientation
// `orientation` (1..8).
QImage storedForOrientation(const QImage& upright, int orientation);

enum class JpegLayout { Rgb, Grey, AdobeCmyk };
// JPEG via libjpeg; `orientation` > 0 adds an EXIF block with that orientation tag. AdobeCmyk
// writes the inverted CMYK of Adobe applications with their APP14 marker.
bool writeJpeg(const QString& path, const QImage& picture, JpegLayout layout = JpegLayout::Rgb, int orientation = 0,
               int quality = 95);

// GIF via giflib from an 8-bit indexed picture (QImage::Format_Indexed8, at most 256 colours);
// `transparentIndex` >= 0 marks that index transparent.
bool writeGif(const QString& path, const QImage& indexed, int transparentIndex = -1, bool interlaced = false);

enum class TiffLayout { Rgb8, Rgba8, Rgb16, Palette, Grey8 };
// TIFF via libtiff (deflate-compressed) with the given orientation tag (1..8).
bool writeTiff(const QString& path, const QImage& picture, TiffLayout layout = TiffLayout::Rgb8, int orientation = 1);

// A multi-page TIFF via libtiff, one RGB page per picture. `previewAfterFirst` puts a reduced-size
// preview image (not a page) into the chain after the first page, as some scanners do.
bool writeTiffPages(const QString& path, const QList<QImage>& pages, bool previewAfterFirst = false);

// An animated GIF via giflib: one frame per indexed picture (all the size of the first), sharing the
// first one's colour table.
bool writeAnimatedGif(const QString& path, const QList<QImage>& frames);

bool writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

} // namespace testsupport
