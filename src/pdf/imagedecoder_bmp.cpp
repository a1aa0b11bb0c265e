// BMP through Qt's built-in reader (no plug-in needed): 1, 4, 8, 16, 24 and 32 bits, RLE,
// bit fields, top-down rows, and alpha from version 4 and 5 headers.

#include "pdf/engine_p.h"
#include "pdf/imagedecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace pdfengine {

namespace {

std::int64_t le(const unsigned char* p, int bytes)
{
    std::int64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

// Walks RLE8 or RLE4 data: true when it reaches the end-of-bitmap code, or runs out exactly after
// the last row; false when it stops in the middle of a command or of the picture.
bool rleComplete(const unsigned char* data, size_t size, bool fourBit, std::int64_t height)
{
    size_t pos = 0;
    std::int64_t row = 0;
    while (pos + 2 <= size) {
        const unsigned count = data[pos];
        const unsigned code = data[pos + 1];
        pos += 2;
        if (count != 0) {
            continue; // an encoded run
        }
        if (code == 0) {
            ++row;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (pos + 2 > size) {
                return false;
            }
            row += data[pos + 1];
            pos += 2;
        } else {
            size_t bytes = fourBit ? (code + 1) / 2 : code;
            bytes += bytes % 2; // absolute runs are padded to 16 bits
            if (pos + bytes > size) {
                return false;
            }
            pos += bytes;
        }
    }
    return pos == size && row >= height - 1;
}

// Qt's reader fills whatever the file lacks with black and reports success, so a file cut short
// is recognised here from the sizes its header promises.
void checkBmpHeader(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    if (size < 26) {
        fail(PdfErrorCode::NotPdf);
    }
    const std::int64_t offset = le(data + 10, 4);
    const std::int64_t headerSize = le(data + 14, 4);
    std::int64_t width = 0, height = 0, bits = 0, compression = 0;
    if (headerSize == 12) {
        width = le(data + 18, 2);
        height = le(data + 20, 2);
        bits = le(data + 24, 2);
    } else if (headerSize >= 40 && size >= 34) {
        width = std::int32_t(le(data + 18, 4));
        height = std::int32_t(le(data + 22, 4));
        bits = le(data + 28, 2);
        compression = le(data + 30, 4);
    } else {
        fail(PdfErrorCode::NotPdf);
    }
    height = height < 0 ? -height : height; // negative: rows stored top-down
    checkImageSize(width, height);
    if (offset < 14 + headerSize || offset > std::int64_t(size)) {
        fail(PdfErrorCode::NotPdf);
    }
    if (compression == 0 || compression == 3 || compression == 6) {
        const std::int64_t stride = (width * bits + 31) / 32 * 4;
        if (bits < 1 || offset + stride * height > std::int64_t(size)) {
            fail(PdfErrorCode::NotPdf);
        }
    } else if (compression == 1 || compression == 2) {
        if (!rleComplete(data + offset, size - size_t(offset), compression == 2, height)) {
            fail(PdfErrorCode::NotPdf);
        }
    }
}

} // namespace

Raster decodeBmp(const QByteArray& bytes)
{
    checkBmpHeader(bytes);
    QByteArray copy = bytes; // shares the data; QBuffer wants a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid()) {
        fail(PdfErrorCode::NotPdf);
    }
    checkImageSize(size.width(), size.height());
    // Qt's readers refuse pictures above their allocation limit (process-wide, 256 MB by default);
    // such a picture is too large for us, not broken.
    const std::int64_t limit = std::int64_t(QImageReader::allocationLimit()) << 20;
    if (limit > 0 && std::int64_t(size.width()) * size.height() * 4 > limit) {
        fail(PdfErrorCode::ImageTooLarge);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        fail(PdfErrorCode::NotPdf);
    }

    Raster raster;
    raster.width = image.width();
    raster.height = image.height();
    raster.channels = 3;
    const size_t w = size_t(raster.width);
    const size_t h = size_t(raster.height);
    if (image.hasAlphaChannel()) {
        image = image.convertToFormat(QImage::Format_RGBA8888);
        if (image.isNull()) {
            fail(PdfErrorCode::NotPdf);
        }
        raster.color.resize(w * h * 3);
        raster.alpha.resize(w * h);
        for (size_t y = 0; y < h; ++y) {
            const uchar* in = image.constScanLine(int(y));
            for (size_t x = 0; x < w; ++x, in += 4) {
                std::memcpy(raster.color.data() + (y * w + x) * 3, in, 3);
                raster.alpha[y * w + x] = in[3];
            }
        }
    } else {
        image = image.convertToFormat(QImage::Format_RGB888);
        if (image.isNull()) {
            fail(PdfErrorCode::NotPdf);
        }
        raster.color.resize(w * h * 3);
        for (size_t y = 0; y < h; ++y) {
            std::memcpy(raster.color.data() + y * w * 3, image.constScanLine(int(y)), w * 3);
        }
    }
    return raster;
}

} // namespace pdfengine
