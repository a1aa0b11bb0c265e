#include "pdf/imagedecoder.h"

#include "pdf/engine_p.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace pdfengine {

namespace {

bool startsWith(const QByteArray& bytes, const char* prefix, qsizetype length)
{
    return bytes.size() >= length && std::memcmp(bytes.constData(), prefix, static_cast<size_t>(length)) == 0;
}

// The samples become the stream data without a copy: the buffer points into the vector, which
// lives as long as the buffer does. Pictures near the size limit would otherwise need twice the
// memory for a moment.
std::shared_ptr<Buffer> adopt(std::vector<std::uint8_t>&& samples)
{
    auto owner = std::make_shared<std::vector<std::uint8_t>>(std::move(samples));
    return std::shared_ptr<Buffer>(new Buffer(owner->data(), owner->size()),
                                   [owner](Buffer* buffer) { delete buffer; });
}

std::shared_ptr<Buffer> flate(const std::uint8_t* data, size_t size)
{
    Pl_Buffer out("image");
    Pl_Flate deflate("image-flate", &out, Pl_Flate::a_deflate);
    // Pl_Flate takes the data in pieces of at most its own buffer size anyway; feeding it in large
    // slices keeps the loop short without one giant call.
    constexpr size_t slice = size_t(1) << 20;
    for (size_t offset = 0; offset < size; offset += slice) {
        deflate.write(data + offset, std::min(slice, size - offset));
    }
    deflate.finish();
    return out.getBufferSharedPointer();
}

// A colour raster whose pixels are all grey is stored with one channel: a third of the data,
// and scans and fax images are nearly always like that.
void reduceToGreyIfPossible(Raster& raster)
{
    if (raster.channels != 3) {
        return;
    }
    const std::uint8_t* p = raster.color.data();
    const size_t pixels = raster.color.size() / 3;
    for (size_t i = 0; i < pixels; ++i, p += 3) {
        if (p[0] != p[1] || p[1] != p[2]) {
            return;
        }
    }
    for (size_t i = 0; i < pixels; ++i) {
        raster.color[i] = raster.color[i * 3];
    }
    raster.color.resize(pixels);
    raster.color.shrink_to_fit();
    raster.channels = 1;
}

void dropOpaqueAlpha(Raster& raster)
{
    if (std::all_of(raster.alpha.begin(), raster.alpha.end(), [](std::uint8_t a) { return a == 255; })) {
        raster.alpha.clear();
        raster.alpha.shrink_to_fit();
    }
}

DecodedImage fromRaster(Raster raster, bool compress)
{
    if (raster.width <= 0 || raster.height <= 0 ||
        raster.color.size() != static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height) *
                                   static_cast<size_t>(raster.channels) ||
        (!raster.alpha.empty() &&
         raster.alpha.size() != static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height))) {
        fail(PdfErrorCode::NotPdf);
    }
    dropOpaqueAlpha(raster);
    reduceToGreyIfPossible(raster);

    DecodedImage image;
    image.width = image.streamWidth = raster.width;
    image.height = image.streamHeight = raster.height;
    image.components = raster.channels;
    if (compress) {
        image.data = flate(raster.color.data(), raster.color.size());
        image.filter = "/FlateDecode";
    } else {
        image.data = adopt(std::move(raster.color));
    }
    raster.color = {};
    if (!raster.alpha.empty()) {
        if (compress) {
            image.alpha = flate(raster.alpha.data(), raster.alpha.size());
            image.alphaFilter = "/FlateDecode";
        } else {
            image.alpha = adopt(std::move(raster.alpha));
        }
    }
    return image;
}

// Copies `source` (w x h pixels of `channels` bytes) so that source pixel (x, y) lands at
// destination pixel `map(x, y)` in a raster of width `outWidth`.
template <typename Map>
std::vector<std::uint8_t> remap(const std::vector<std::uint8_t>& source, int w, int h, int channels, int outWidth,
                                Map map)
{
    std::vector<std::uint8_t> out(source.size());
    const size_t c = static_cast<size_t>(channels);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = source.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * c;
        for (int x = 0; x < w; ++x) {
            auto [dx, dy] = map(x, y);
            std::memcpy(out.data() +
                            (static_cast<size_t>(dy) * static_cast<size_t>(outWidth) + static_cast<size_t>(dx)) * c,
                        row + static_cast<size_t>(x) * c, c);
        }
    }
    return out;
}

} // namespace

ImageFormat sniffImageFormat(const QByteArray& bytes)
{
    if (startsWith(bytes, "\xFF\xD8\xFF", 3)) {
        return ImageFormat::Jpeg;
    }
    if (startsWith(bytes, "\x89PNG\r\n\x1A\n", 8)) {
        return ImageFormat::Png;
    }
    if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6)) {
        return ImageFormat::Gif;
    }
    if (startsWith(bytes, "BM", 2) && bytes.size() >= 26) {
        return ImageFormat::Bmp;
    }
    if (startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4) || startsWith(bytes, "II+\0", 4) ||
        startsWith(bytes, "MM\0+", 4)) {
        return ImageFormat::Tiff;
    }
    return ImageFormat::Unknown;
}

void checkImageSize(std::int64_t width, std::int64_t height)
{
    if (width <= 0 || height <= 0) {
        fail(PdfErrorCode::NotPdf);
    }
    // Each side is below 2^32 in every format we read, so the product cannot overflow.
    if (width * height > kMaxImagePixels) {
        fail(PdfErrorCode::ImageTooLarge,
             QCoreApplication::translate("PdfComponent",
                                         "the image is %1 x %2 pixels, more than the %3 pixels that can be merged")
                 .arg(width)
                 .arg(height)
                 .arg(kMaxImagePixels));
    }
}

int exifOrientation(const unsigned char* data, std::size_t size)
{
    if (size < 8) {
        return 1;
    }
    bool little;
    if (data[0] == 'I' && data[1] == 'I') {
        little = true;
    } else if (data[0] == 'M' && data[1] == 'M') {
        little = false;
    } else {
        return 1;
    }
    auto u16 = [&](size_t at) -> unsigned {
        return little ? unsigned(data[at]) | unsigned(data[at + 1]) << 8 : unsigned(data[at]) << 8 | data[at + 1];
    };
    auto u32 = [&](size_t at) -> std::uint32_t {
        return little ? std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16
                      : std::uint32_t(u16(at)) << 16 | std::uint32_t(u16(at + 2));
    };
    if (u16(2) != 42) {
        return 1;
    }
    const std::uint32_t ifd = u32(4);
    if (ifd > size - 2 || ifd < 8) {
        return 1;
    }
    const unsigned entries = u16(ifd);
    for (unsigned i = 0; i < entries; ++i) {
        const size_t entry = size_t(ifd) + 2 + size_t(i) * 12;
        if (entry + 12 > size) {
            break;
        }
        // Tag 0x0112, type SHORT: the value sits in the first two bytes of the value field.
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
            const unsigned value = u16(entry + 8);
            return (value >= 1 && value <= 8) ? int(value) : 1;
        }
    }
    return 1;
}

void applyOrientation(Raster& r, int orientation)
{
    const int w = r.width;
    const int h = r.height;
    auto apply = [&](int outWidth, auto map) {
        r.color = remap(r.color, w, h, r.channels, outWidth, map);
        if (!r.alpha.empty()) {
            r.alpha = remap(r.alpha, w, h, 1, outWidth, map);
        }
    };
    struct Point
    {
        int x, y;
    };
    switch (orientation) {
    case 2: // mirrored left to right
        apply(w, [&](int x, int y) { return Point{w - 1 - x, y}; });
        return;
    case 3: // turned 180 degrees
        apply(w, [&](int x, int y) { return Point{w - 1 - x, h - 1 - y}; });
        return;
    case 4: // mirrored top to bottom
        apply(w, [&](int x, int y) { return Point{x, h - 1 - y}; });
        return;
    case 5: // transposed: stored rows are the picture's columns
        apply(h, [&](int x, int y) { return Point{y, x}; });
        break;
    case 6: // needs a quarter turn clockwise
        apply(h, [&](int x, int y) { return Point{h - 1 - y, x}; });
        break;
    case 7: // transversed
        apply(h, [&](int x, int y) { return Point{h - 1 - y, w - 1 - x}; });
        break;
    case 8: // needs a quarter turn anticlockwise
        apply(h, [&](int x, int y) { return Point{y, w - 1 - x}; });
        break;
    default:
        return;
    }
    std::swap(r.width, r.height);
}

DecodedImage decodeImage(const QByteArray& bytes, bool compress, int page)
{
    const ImageFormat format = sniffImageFormat(bytes);
    if (format == ImageFormat::Tiff) {
        return fromRaster(decodeTiff(bytes, page), compress);
    }
    if (page != 0) {
        fail(PdfErrorCode::BadArgument);
    }
    switch (format) {
    case ImageFormat::Jpeg:
        return decodeJpeg(bytes);
    case ImageFormat::Png:
        return fromRaster(decodePng(bytes), compress);
    case ImageFormat::Gif:
        return fromRaster(decodeGif(bytes), compress);
    case ImageFormat::Bmp:
        return fromRaster(decodeBmp(bytes), compress);
    case ImageFormat::Tiff:
    case ImageFormat::Unknown:
        break;
    }
    fail(PdfErrorCode::NotPdf,
         QCoreApplication::translate("PdfComponent", "not a PDF, JPEG, PNG, GIF, BMP or TIFF file"));
}

DecodedImage decodeImage(QIODevice& device, bool compress, int page)
{
    if (sniffImageFormat(device.peek(32)) == ImageFormat::Tiff) {
        return fromRaster(decodeTiff(device, page), compress);
    }
    const QByteArray bytes = device.readAll();
    if (bytes.isEmpty() && device.size() > 0) {
        fail(PdfErrorCode::CannotRead);
    }
    return decodeImage(bytes, compress, page);
}

} // namespace pdfengine
