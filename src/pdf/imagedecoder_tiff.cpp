// TIFF through libtiff's RGBA reader: one page of the file, whatever its compression and
// photometric layout, as 8-bit RGB with alpha. libtiff hands out premultiplied colours when there
// is alpha, which PDF soft masks do not expect, so they are divided back out.
//
// The pages of a multi-page TIFF (a scan, a fax) are the images of its main chain, except the
// reduced-size previews some writers put beside the pages. libtiff refuses chains that loop and
// stops at 65535 images, so a hostile chain costs nothing more than reading its directories.

#include "pdf/engine_p.h"
#include "pdf/imagedecoder.h"

#include <tiffio.h>

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

namespace pdfengine {

namespace {

// The file's bytes in memory, or a file read as libtiff asks (counting pages needs only the
// directories).
struct TiffSource
{
    const unsigned char* data = nullptr;
    toff_t size = 0;
    toff_t pos = 0;
    QIODevice* device = nullptr;
};

tmsize_t readTiff(thandle_t handle, void* out, tmsize_t length)
{
    auto* source = static_cast<TiffSource*>(handle);
    if (length <= 0 || source->pos >= source->size) {
        return 0;
    }
    const toff_t count = std::min<toff_t>(toff_t(length), source->size - source->pos);
    if (source->device) {
        if (!source->device->seek(qint64(source->pos))) {
            return 0;
        }
        const qint64 read = source->device->read(static_cast<char*>(out), qint64(count));
        if (read <= 0) {
            return 0;
        }
        source->pos += toff_t(read);
        return tmsize_t(read);
    }
    std::memcpy(out, source->data + source->pos, size_t(count));
    source->pos += count;
    return tmsize_t(count);
}

tmsize_t writeTiff(thandle_t, void*, tmsize_t)
{
    return 0;
}

toff_t seekTiff(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TiffSource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR) {
        base = source->pos;
    } else if (whence == SEEK_END) {
        base = source->size;
    }
    // libtiff passes negative relative offsets as wrapped unsigned values.
    source->pos = base + offset;
    return source->pos;
}

int closeTiff(thandle_t)
{
    return 0;
}

toff_t sizeTiff(thandle_t handle)
{
    return static_cast<TiffSource*>(handle)->size;
}

int mapTiff(thandle_t, void**, toff_t*)
{
    return 0;
}

void unmapTiff(thandle_t, void*, toff_t) {}

int quiet(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // handled: nothing reaches libtiff's global handlers, which print
}

struct TiffCloser
{
    TIFF* tif = nullptr;
    ~TiffCloser()
    {
        if (tif) {
            TIFFClose(tif);
        }
    }
};

void openTiff(TiffSource& source, TiffCloser& closer)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        fail(PdfErrorCode::NotPdf);
    }
    // Strips, tiles and tables a hostile file claims are capped; the picture itself is checked below.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(256) << 20);
    TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
    closer.tif = TIFFClientOpenExt("image", "rm", &source, readTiff, writeTiff, seekTiff, closeTiff, sizeTiff, mapTiff,
                                   unmapTiff, options);
    TIFFOpenOptionsFree(options);
    if (!closer.tif) {
        fail(PdfErrorCode::NotPdf);
    }
}

// Leaves `tif` at the directory of page `page` (from 0), walking the chain no further than needed;
// false when the file has fewer pages. A file whose every image is marked reduced-size still shows
// its first one as its page.
bool goToPage(TIFF* tif, int page, int* count = nullptr)
{
    int seen = -1;
    tdir_t index = 0;
    do {
        std::uint32_t kind = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_SUBFILETYPE, &kind);
        if (!(kind & FILETYPE_REDUCEDIMAGE) && ++seen == page && !count) {
            return true;
        }
        ++index;
    } while (index < 65535 && TIFFReadDirectory(tif));
    if (count) {
        *count = std::max(seen + 1, 1);
        return true;
    }
    return page == 0 && TIFFSetDirectory(tif, 0);
}

Raster decodeTiffPage(TiffSource& source, int page);

} // namespace

int tiffPageCount(QIODevice& device)
{
    TiffSource source{nullptr, toff_t(std::max<qint64>(device.size(), 0)), 0, &device};
    TiffCloser closer;
    openTiff(source, closer);
    int count = 0;
    goToPage(closer.tif, -1, &count);
    return count;
}

Raster decodeTiff(const QByteArray& bytes, int page)
{
    TiffSource source{reinterpret_cast<const unsigned char*>(bytes.constData()), toff_t(bytes.size()), 0, nullptr};
    return decodeTiffPage(source, page);
}

Raster decodeTiff(QIODevice& device, int page)
{
    TiffSource source{nullptr, toff_t(std::max<qint64>(device.size(), 0)), 0, &device};
    return decodeTiffPage(source, page);
}

namespace {

Raster decodeTiffPage(TiffSource& source, int page)
{
    TiffCloser closer;
    openTiff(source, closer);
    TIFF* tif = closer.tif;
    if (page < 0 || !goToPage(tif, page)) {
        fail(PdfErrorCode::BadArgument);
    }

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height)) {
        fail(PdfErrorCode::NotPdf);
    }
    checkImageSize(width, height);
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    if (orientation < 1 || orientation > 8) {
        orientation = ORIENTATION_TOPLEFT;
    }
    // A file cut short is noticed from its strip or tile table before the picture's memory is taken.
    const std::uint32_t pieces = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (std::uint32_t i = 0; i < pieces && i < (1u << 20); ++i) {
        const std::uint64_t offset = TIFFGetStrileOffset(tif, i);
        const std::uint64_t count = TIFFGetStrileByteCount(tif, i);
        if (offset > source.size || count > source.size - offset) {
            fail(PdfErrorCode::NotPdf);
        }
    }
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message)) {
        fail(PdfErrorCode::NotPdf);
    }

    const size_t pixels = size_t(width) * size_t(height);
    std::vector<std::uint32_t> abgr(pixels);
    // Asking for the file's own orientation makes libtiff leave the rows as stored; libtiff would
    // only mirror, never transpose, so the turn is done afterwards for all eight cases alike.
    if (!TIFFReadRGBAImageOriented(tif, width, height, abgr.data(), orientation, 1)) {
        fail(PdfErrorCode::NotPdf);
    }

    Raster raster;
    raster.width = int(width);
    raster.height = int(height);
    raster.channels = 3;
    raster.color.resize(pixels * 3);
    raster.alpha.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const std::uint32_t p = abgr[i];
        unsigned r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p);
        const unsigned a = TIFFGetA(p);
        if (a == 0) {
            r = g = b = 0;
        } else if (a < 255) {
            r = std::min(255u, (r * 255 + a / 2) / a);
            g = std::min(255u, (g * 255 + a / 2) / a);
            b = std::min(255u, (b * 255 + a / 2) / a);
        }
        std::uint8_t* rgb = raster.color.data() + i * 3;
        rgb[0] = std::uint8_t(r);
        rgb[1] = std::uint8_t(g);
        rgb[2] = std::uint8_t(b);
        raster.alpha[i] = std::uint8_t(a);
    }
    abgr = {};
    applyOrientation(raster, orientation);
    return raster;
}

} // namespace

} // namespace pdfengine
