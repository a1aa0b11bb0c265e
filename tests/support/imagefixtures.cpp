/*
 * Writes image files in code through libjpeg, giflib and libtiff, plus Qt helpers that make the
 * pictures to put in them. quadrantPicture builds a four-colour picture whose colours
 * quadrantColor reports. storedForOrientation turns the upright picture into the stored one for an
 * orientation tag. A test can then write that stored picture with the tag and expect a reader to
 * show the upright image. Each writer opens its file, sets the format's header fields and pushes
 * rows in the order its library needs. It reports success only when the library calls it checks
 * all succeeded.
 */
#include "support/imagefixtures.h"

#include <QFile>
#include <QTransform>

#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace testsupport {

QColor quadrantColor(int column, int row)
{
    // Indexed [row][column], so column 1, row 0 gives green. Only 0 and 1 are valid for either
    // argument.
    static const QColor colors[2][2] = {{QColor(255, 0, 0), QColor(0, 200, 0)},
                                        {QColor(0, 0, 255), QColor(255, 255, 0)}};
    return colors[row][column];
}

QImage quadrantPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The split falls at width / 2 rounded down. For width 5, columns 0 and 1 are left
            // (red or blue) and columns 2 to 4 are right.
            image.setPixelColor(x, y, quadrantColor(x < width / 2 ? 0 : 1, y < height / 2 ? 0 : 1));
        }
    }
    return image;
}

// Each case applies the inverse of what a viewer does for that tag, so the viewer's transform on
// the result gives back upright. Values outside 2..8, including 1, return the picture unchanged.
QImage storedForOrientation(const QImage& upright, int orientation)
{
    // In Qt's y-down device space a positive angle turns clockwise as seen.
    const QTransform quarter = QTransform().rotate(90); // clockwise on screen
    switch (orientation) {
    case 2:
        return upright.mirrored(true, false);
    case 3:
        return upright.mirrored(true, true);
    case 4:
        return upright.mirrored(false, true);
    case 5:
        return upright.transformed(quarter).mirrored(true, false);
    case 6:
        // Tag 6 has the viewer turn the image clockwise, so it is stored turned counter-clockwise.
        // Tag 8 is the reverse, and tags 5 and 7 combine the clockwise turn with a flip.
        return upright.transformed(QTransform().rotate(-90));
    case 7:
        return upright.transformed(quarter).mirrored(false, true);
    case 8:
        return upright.transformed(quarter);
    default:
        return upright;
    }
}

namespace {

QByteArray exifBlock(int orientation)
{
    // "Exif\0\0", then a big-endian TIFF header and one IFD holding only the orientation tag.
    QByteArray block("Exif\0\0", 6);
    block += QByteArray("MM\0\x2a\0\0\0\x08", 8);
    block += QByteArray("\0\x01", 2);                                          // one entry
    block += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);                        // tag 0x0112, SHORT, count 1
    block += char(0) + QByteArray(1, char(orientation)) + QByteArray(2, '\0'); // value, padding
    block += QByteArray(4, '\0');                                              // no next IFD
    return block;
}

} // namespace

bool writeJpeg(const QString& path, const QImage& picture, JpegLayout layout, int orientation, int quality)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out) {
        return false;
    }
    // Every layout reads from a packed RGB888 copy, three bytes per pixel, whatever the input
    // format.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The standard libjpeg error manager exits the process on an error instead of returning. So
    // the false results here come only from fopen and fclose.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    switch (layout) {
    case JpegLayout::Rgb:
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        break;
    case JpegLayout::Grey:
        info.input_components = 1;
        info.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegLayout::AdobeCmyk:
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
        break;
    }
    // This must follow the colour-space fields, since the defaults are derived from
    // in_color_space.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (orientation > 0) {
        // Without the JFIF APP0 marker, the EXIF APP1 block is the first marker after
        // start-of-image, where EXIF readers look for it.
        info.write_JFIF_header = FALSE;
    }
    jpeg_start_compress(&info, TRUE);
    if (orientation > 0) {
        const QByteArray exif = exifBlock(orientation);
        // libjpeg accepts extra markers only after jpeg_start_compress and before the first
        // scanline.
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                          unsigned(exif.size()));
    }
    // Sized for the widest layout at four samples per pixel. Rgb uses the first 3 per pixel and
    // Grey the first 1.
    std::vector<JSAMPLE> row(size_t(rgb.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const uchar* in = rgb.constScanLine(int(info.next_scanline));
        for (int x = 0; x < rgb.width(); ++x) {
            const uchar r = in[x * 3], g = in[x * 3 + 1], b = in[x * 3 + 2];
            switch (layout) {
            case JpegLayout::Rgb:
                row[size_t(x) * 3] = r;
                row[size_t(x) * 3 + 1] = g;
                row[size_t(x) * 3 + 2] = b;
                break;
            case JpegLayout::Grey:
                // qGray weights (11 r + 16 g + 5 b) / 32, so pure red 255 gives 87.
                row[size_t(x)] = JSAMPLE(qGray(r, g, b));
                break;
            case JpegLayout::AdobeCmyk:
                // C = 255 - R and so on with no black; Adobe stores each sample inverted.
                row[size_t(x) * 4] = r;
                row[size_t(x) * 4 + 1] = g;
                row[size_t(x) * 4 + 2] = b;
                row[size_t(x) * 4 + 3] = 255;
                break;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        // Writes one row per call. next_scanline advances with each accepted row, which ends the
        // loop.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // fclose's result catches a failed final flush of buffered output.
    return std::fclose(out) == 0;
}

bool writeGif(const QString& path, const QImage& indexed, int transparentIndex, bool interlaced)
{
    // Only 8-bit indexed pictures are accepted; anything else fails before the file is created.
    if (indexed.format() != QImage::Format_Indexed8) {
        return false;
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif) {
        return false;
    }
    const QList<QRgb> table = indexed.colorTable();
    // A full 256-entry map matches the 8 bits per pixel declared below. Entries past the picture's
    // table stay zero, that is black.
    std::vector<GifColorType> colors(256);
    for (int i = 0; i < table.size() && i < 256; ++i) {
        colors[size_t(i)] =
            GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
    }
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    bool ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK;
    if (ok && transparentIndex >= 0) {
        // The transparent index goes in the last byte of the graphic control block.
        const GifByteType control[4] = {0x01, 0, 0, GifByteType(transparentIndex)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), interlaced, nullptr) == GIF_OK;
    // After a failure, ok stays false and the && skips further library calls. The remaining rows
    // are still iterated and the file is still closed.
    auto putRow = [&](int y) {
        ok = ok && EGifPutLine(gif, const_cast<GifPixelType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    };
    if (interlaced) {
        // With interlacing, rows are passed in the GIF four-pass order. For height 10 that is 0,
        // 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        const int start[] = {0, 4, 2, 1};
        const int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = start[pass]; y < indexed.height(); y += step[pass]) {
                putRow(y);
            }
        }
    } else {
        for (int y = 0; y < indexed.height(); ++y) {
            putRow(y);
        }
    }
    GifFreeMapObject(map);
    // The file is closed even after a failed write. The result is false if the writes or the close
    // failed.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

bool writeTiff(const QString& path, const QImage& picture, TiffLayout layout, int orientation)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) {
        return false;
    }
    const int w = picture.width();
    const int h = picture.height();
    QImage source;
    // These defaults are three 8-bit samples per pixel; each layout below overrides only what
    // differs.
    int samples = 3;
    int bits = 8;
    switch (layout) {
    case TiffLayout::Rgb8:
        source = picture.convertToFormat(QImage::Format_RGB888);
        break;
    case TiffLayout::Rgba8:
        source = picture.convertToFormat(QImage::Format_RGBA8888);
        samples = 4;
        break;
    case TiffLayout::Rgb16:
        // Rgb16 starts from the same 8-bit RGB copy and is widened row by row below.
        source = picture.convertToFormat(QImage::Format_RGB888);
        bits = 16;
        break;
    case TiffLayout::Palette:
        source = picture.convertToFormat(QImage::Format_Indexed8);
        samples = 1;
        break;
    case TiffLayout::Grey8:
        source = picture.convertToFormat(QImage::Format_Grayscale8);
        samples = 1;
        break;
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(h));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(samples));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(bits));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // The tag is written as given and the pixels are not turned here. A test pairs it with
    // storedForOrientation.
    TIFFSetField(tif, TIFFTAG_ORIENTATION, std::uint16_t(orientation));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(16));
    // TIFF colour maps hold 16-bit values. Multiplying by 257 maps 0..255 onto 0..65535, e.g. 255
    // to 65535 and 128 to 32896.
    std::vector<std::uint16_t> red(256), green(256), blue(256);
    if (layout == TiffLayout::Palette) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        const QList<QRgb> table = source.colorTable();
        for (int i = 0; i < table.size() && i < 256; ++i) {
            red[size_t(i)] = std::uint16_t(qRed(table[i]) * 257);
            green[size_t(i)] = std::uint16_t(qGreen(table[i]) * 257);
            blue[size_t(i)] = std::uint16_t(qBlue(table[i]) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    } else if (layout == TiffLayout::Grey8) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    } else {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    }
    if (layout == TiffLayout::Rgba8) {
        const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        // The fourth sample is declared unassociated alpha, matching the non-premultiplied values
        // of RGBA8888.
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, std::uint16_t(1), extra);
    }
    bool ok = true;
    // This buffer is used only by Rgb16, which always has three samples per pixel.
    std::vector<std::uint16_t> wide(size_t(w) * 3);
    for (int y = 0; y < h && ok; ++y) {
        void* row = const_cast<uchar*>(source.constScanLine(y));
        if (bits == 16) {
            const uchar* in = source.constScanLine(y);
            for (size_t i = 0; i < wide.size(); ++i) {
                // The same ×257 widening as the colour map, applied to each of the w * 3 samples
                // of the row.
                wide[i] = std::uint16_t(in[i] * 257);
            }
            row = wide.data();
        }
        // TIFFWriteScanline returns 1 on success. The loop stops at the first failure, and the
        // file is closed either way.
        ok = TIFFWriteScanline(tif, row, std::uint32_t(y), 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

bool writeTiffPages(const QString& path, const QList<QImage>& pages, bool previewAfterFirst)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) {
        return false;
    }
    bool ok = true;
    // Writes one complete directory: fields, rows, then TIFFWriteDirectory. Each directory must be
    // closed before the next one's fields are set.
    auto writeDirectory = [&](const QImage& picture, std::uint32_t kind, int number) {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, kind);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(rgb.width()));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(rgb.height()));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(3));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, std::uint32_t(16));
        if (kind == FILETYPE_PAGE) {
            // Page numbers are 0-based and paired with the total count, so three pages carry 0/3,
            // 1/3 and 2/3. The preview gets no page number.
            TIFFSetField(tif, TIFFTAG_PAGENUMBER, std::uint16_t(number), std::uint16_t(pages.size()));
        }
        for (int y = 0; y < rgb.height() && ok; ++y) {
            ok = TIFFWriteScanline(tif, const_cast<uchar*>(rgb.constScanLine(y)), std::uint32_t(y), 0) == 1;
        }
        ok = ok && TIFFWriteDirectory(tif) == 1;
    };
    for (int i = 0; i < pages.size() && ok; ++i) {
        writeDirectory(pages[i], FILETYPE_PAGE, i);
        if (i == 0 && previewAfterFirst) {
            // The preview is a quarter-size copy, at least one pixel each way: 400 x 300 gives 100
            // x 75 and 3 x 2 gives 1 x 1. Written straight after page 0, it sits between the first
            // and second pages in the chain.
            writeDirectory(pages[i].scaled(std::max(1, pages[i].width() / 4), std::max(1, pages[i].height() / 4)),
                           FILETYPE_REDUCEDIMAGE, 0);
        }
    }
    TIFFClose(tif);
    return ok;
}

bool writeAnimatedGif(const QString& path, const QList<QImage>& frames)
{
    // An empty list fails before any file is created.
    if (frames.isEmpty()) {
        return false;
    }
    const QImage first = frames.first();
    int error = 0;
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
    if (!gif) {
        return false;
    }
    EGifSetGifVersion(gif, true); // frame delays need GIF89a
    // The first frame's table becomes the global map for every frame. No frame gets a local map,
    // so later frames' own tables are not written.
    const QList<QRgb> table = first.colorTable();
    std::vector<GifColorType> colors(256);
    for (int i = 0; i < table.size() && i < 256; ++i) {
        colors[size_t(i)] =
            GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
    }
    ColorMapObject* map = GifMakeMapObject(256, colors.data());
    bool ok = EGifPutScreenDesc(gif, first.width(), first.height(), 8, 0, map) == GIF_OK;
    for (const QImage& frame : frames) {
        // A frame of another format or size stops the loop with false. The frames already written
        // stay, and the file is still closed.
        if (frame.format() != QImage::Format_Indexed8 || frame.size() != first.size()) {
            ok = false;
            break;
        }
        // A tenth of a second per frame.
        const GifByteType control[4] = {0x00, 10, 0, 0};
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        ok = ok && EGifPutImageDesc(gif, 0, 0, frame.width(), frame.height(), false, nullptr) == GIF_OK;
        for (int y = 0; y < frame.height() && ok; ++y) {
            ok = EGifPutLine(gif, const_cast<GifPixelType*>(frame.constScanLine(y)), frame.width()) == GIF_OK;
        }
    }
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only if the file opened, every byte was written and the flush succeeded. Opening for
    // writing truncates an existing file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
