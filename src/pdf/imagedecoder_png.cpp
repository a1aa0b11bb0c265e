// PNG through libpng: palettes, low bit depths and tRNS are expanded, 16-bit samples are scaled
// to 8 bits with rounding (no visible change), alpha becomes a soft mask. Gamma and colour
// profiles are left alone so that the samples stay exactly those of the file.

#include "pdf/engine_p.h"
#include "pdf/imagedecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace pdfengine {

namespace {

struct PngJob
{
    ByteReader input;
    int failure = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    int orientation = 1;
    std::vector<std::uint8_t> samples;
    std::vector<png_bytep> rows;
};

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (length > job->input.left()) {
        png_error(png, "truncated");
    }
    job->input.read(out, length);
}

[[noreturn]] void onError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

struct PngHandles
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngHandles() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Everything between setjmp and the libpng calls that may longjmp stays free of objects with
// destructors, so the jump skips nothing that needs cleaning up. Allocation failures end here as
// an error code too, because an exception must not leave through libpng's frames.
bool readPng(PngJob* job, PngHandles* h)
{
    h->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, onError, onWarning);
    if (!h->png) {
        return false;
    }
    h->info = png_create_info_struct(h->png);
    if (!h->info) {
        return false;
    }
    if (setjmp(png_jmpbuf(h->png))) {
        return false;
    }
    png_set_read_fn(h->png, job, readBytes);
    png_set_user_limits(h->png, 0x7fffffff, 0x7fffffff);
    png_read_info(h->png, h->info);

    png_uint_32 width = png_get_image_width(h->png, h->info);
    png_uint_32 height = png_get_image_height(h->png, h->info);
    if (width == 0 || height == 0 || std::int64_t(width) * height > kMaxImagePixels) {
        job->failure = width && height ? PdfErrorCode::ImageTooLarge : PdfErrorCode::NotPdf;
        return false;
    }
#ifdef PNG_eXIf_SUPPORTED
    png_bytep exif = nullptr;
    png_uint_32 exifLength = 0;
    if (png_get_eXIf_1(h->png, h->info, &exifLength, &exif) && exif) {
        job->orientation = exifOrientation(exif, exifLength);
    }
#endif
    png_set_expand(h->png);
    png_set_scale_16(h->png);
    png_set_interlace_handling(h->png);
    png_read_update_info(h->png, h->info);

    const int channels = png_get_channels(h->png, h->info);
    const size_t rowBytes = png_get_rowbytes(h->png, h->info);
    if (channels < 1 || channels > 4 || rowBytes != size_t(width) * size_t(channels)) {
        return false;
    }
    try {
        job->samples.resize(rowBytes * height);
        job->rows.resize(height);
    } catch (...) {
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        job->rows[y] = job->samples.data() + size_t(y) * rowBytes;
    }
    png_read_image(h->png, job->rows.data());
    job->width = int(width);
    job->height = int(height);
    job->channels = channels;
    return true;
}

} // namespace

Raster decodePng(const QByteArray& bytes)
{
    // The size check comes before libpng sees the file, so that a header claiming a huge picture
    // is refused as too large rather than as broken.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (bytes.size() >= 26 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        auto be32 = [&](int at) {
            return std::int64_t(data[at]) << 24 | std::int64_t(data[at + 1]) << 16 | std::int64_t(data[at + 2]) << 8 |
                   std::int64_t(data[at + 3]);
        };
        const std::int64_t width = be32(16);
        const std::int64_t height = be32(20);
        checkImageSize(width, height);
        // Deflate expands data at most about 1032 times: a file too short to hold the picture's
        // rows is cut off, and is refused before memory for all those rows is taken.
        static constexpr int channelsOf[] = {1, 0, 3, 1, 2, 0, 4};
        const int bitDepth = data[24];
        const int colourType = data[25];
        const int channels = colourType <= 6 ? channelsOf[colourType] : 0;
        const std::int64_t rowBytes = (width * channels * bitDepth + 7) / 8;
        if (channels > 0 && bitDepth > 0 && bytes.size() * std::int64_t(1100) < height * (rowBytes + 1)) {
            fail(PdfErrorCode::NotPdf);
        }
    }

    PngJob job;
    job.input = ByteReader{data, static_cast<size_t>(bytes.size()), 0};
    {
        PngHandles handles;
        if (!readPng(&job, &handles)) {
            fail(job.failure ? job.failure : PdfErrorCode::NotPdf);
        }
    }
    job.rows = {};

    Raster raster;
    raster.width = job.width;
    raster.height = job.height;
    const bool hasAlpha = job.channels == 2 || job.channels == 4;
    raster.channels = hasAlpha ? job.channels - 1 : job.channels;
    if (!hasAlpha) {
        raster.color = std::move(job.samples);
    } else {
        const size_t pixels = size_t(job.width) * size_t(job.height);
        const size_t c = size_t(raster.channels);
        raster.color.resize(pixels * c);
        raster.alpha.resize(pixels);
        const std::uint8_t* in = job.samples.data();
        for (size_t i = 0; i < pixels; ++i, in += c + 1) {
            std::memcpy(raster.color.data() + i * c, in, c);
            raster.alpha[i] = in[c];
        }
    }
    applyOrientation(raster, job.orientation);
    return raster;
}

} // namespace pdfengine
