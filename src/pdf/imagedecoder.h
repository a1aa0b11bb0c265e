#pragma once

// Turning an image file into what an image XObject needs. The format is recognised by the first
// bytes of the file, never by its name. JPEG data is kept as it is (DCTDecode) after its markers
// have been checked; every other format is decoded to 8-bit samples with libpng, giflib, libtiff
// or Qt's BMP reader, with transparency split off into a soft mask.
//
// Every decoder reads the picture's size from its header first and refuses more than
// kMaxImagePixels pixels (EngineError 5) before it allocates anything for the samples. Truncated,
// inconsistent or hostile data is EngineError 2; no decoder prints to the terminal.

#include <QByteArray>

class QIODevice;

#include <qpdf/Buffer.hh>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pdfengine {

inline constexpr std::int64_t kMaxImagePixels = std::int64_t(1) << 28;

// A file's bytes in memory, read front to back by a decoding library's read callback.
struct ByteReader
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;

    size_t left() const { return size - pos; }
    // Copies up to `wanted` bytes to `out` and says how many: fewer only at the end.
    size_t read(void* out, size_t wanted)
    {
        const size_t count = std::min(wanted, left());
        std::memcpy(out, data + pos, count);
        pos += count;
        return count;
    }
};

// One picture ready to be written as an image XObject. The stream holds the samples in stored
// order; `orientation` (EXIF numbering, 1 = as stored) says how to turn them upright when drawing,
// and is 1 for every format whose samples were turned upright while decoding.
struct DecodedImage
{
    int width = 0; // upright size in pixels
    int height = 0;
    int streamWidth = 0; // size of the stored samples
    int streamHeight = 0;
    int components = 3;        // 1 DeviceGray, 3 DeviceRGB, 4 DeviceCMYK
    bool invertedCmyk = false; // Adobe-style CMYK JPEG: samples stored inverted
    int orientation = 1;
    std::shared_ptr<Buffer> data;
    std::string filter;            // "", "/DCTDecode" or "/FlateDecode"
    std::shared_ptr<Buffer> alpha; // 8-bit soft mask of streamWidth x streamHeight, or null
    std::string alphaFilter;
};

// Samples decoded from a file, 8 bits each, rows top to bottom.
struct Raster
{
    int width = 0;
    int height = 0;
    int channels = 3;                // 1 grey or 3 RGB
    std::vector<std::uint8_t> color; // width * height * channels
    std::vector<std::uint8_t> alpha; // width * height, or empty when opaque
};

enum class ImageFormat { Unknown, Jpeg, Png, Gif, Bmp, Tiff };

ImageFormat sniffImageFormat(const QByteArray& bytes);

// Decodes `bytes`; `compress` stores decoded samples Flate-compressed (JPEG data never changes).
// `page` picks a page of a multi-page TIFF, from 0; every other format has page 0 only (EngineError
// 3 for any other).
DecodedImage decodeImage(const QByteArray& bytes, bool compress, int page = 0);

// The same for a file: a TIFF is read from the device a directory and a strip at a time, so that
// taking one page of a long scan does not read the others; other formats are read whole.
DecodedImage decodeImage(QIODevice& device, bool compress, int page = 0);

// The pages of a TIFF file read from `device` (reduced-size previews are not pages); EngineError 2
// when it is not a TIFF libtiff can open.
int tiffPageCount(QIODevice& device);

// Throws EngineError 5 when width x height is over the limit, 2 when either is not positive.
void checkImageSize(std::int64_t width, std::int64_t height);

// The orientation (1..8) in the first IFD of TIFF-structured data (an EXIF block without its
// "Exif\0\0" prefix); 1 when absent or unreadable.
int exifOrientation(const unsigned char* data, std::size_t size);

// Turns the raster upright for the given EXIF orientation.
void applyOrientation(Raster& raster, int orientation);

// The decoders of the individual formats (imagedecoder_<format>.cpp).
DecodedImage decodeJpeg(const QByteArray& bytes);
Raster decodePng(const QByteArray& bytes);
Raster decodeGif(const QByteArray& bytes);
Raster decodeBmp(const QByteArray& bytes);
Raster decodeTiff(const QByteArray& bytes, int page);
Raster decodeTiff(QIODevice& device, int page);

} // namespace pdfengine
