// GIF through giflib: the first frame only, drawn on the logical screen as a browser shows it
// before any animation runs. Screen areas the frame does not cover and the frame's transparent
// colour become transparent in the soft mask.

#include "pdf/engine_p.h"
#include "pdf/imagedecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace pdfengine {

namespace {

int readGif(GifFileType* gif, GifByteType* out, int length)
{
    if (length <= 0) {
        return 0;
    }
    return int(static_cast<ByteReader*>(gif->UserData)->read(out, size_t(length)));
}

struct GifCloser
{
    GifFileType* gif = nullptr;
    ~GifCloser()
    {
        int error = 0;
        if (gif) {
            DGifCloseFile(gif, &error);
        }
    }
};

void skipExtensionData(GifFileType* gif, GifByteType* block)
{
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            fail(PdfErrorCode::NotPdf);
        }
    }
}

} // namespace

Raster decodeGif(const QByteArray& bytes)
{
    ByteReader source{reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<size_t>(bytes.size()), 0};
    int error = 0;
    GifCloser closer;
    closer.gif = DGifOpen(&source, readGif, &error);
    GifFileType* gif = closer.gif;
    if (!gif) {
        fail(PdfErrorCode::NotPdf);
    }

    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) {
            fail(PdfErrorCode::NotPdf);
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                fail(PdfErrorCode::NotPdf);
            }
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
                transparent = (block[1] & 0x01) ? block[4] : -1;
            }
            skipExtensionData(gif, block);
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) {
            fail(PdfErrorCode::NotPdf); // the file ends before its first frame
        }
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            fail(PdfErrorCode::NotPdf);
        }
        break;
    }

    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0 || frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 ||
        frame.Top < 0) {
        fail(PdfErrorCode::NotPdf);
    }
    // Some writers leave the screen size 0 or smaller than the frame; the frame then decides.
    const std::int64_t width = std::max<std::int64_t>(gif->SWidth, std::int64_t(frame.Left) + frame.Width);
    const std::int64_t height = std::max<std::int64_t>(gif->SHeight, std::int64_t(frame.Top) + frame.Height);
    checkImageSize(width, height);

    // The frame's rows are collected as they are decoded, so a file that claims a large frame but
    // ends early costs no more memory than its data really holds.
    const size_t frameWidth = size_t(frame.Width);
    std::vector<GifPixelType> rows;
    std::vector<int> order;
    auto readRow = [&](int row) {
        const size_t at = rows.size();
        rows.resize(at + frameWidth);
        if (DGifGetLine(gif, rows.data() + at, frame.Width) == GIF_ERROR) {
            fail(PdfErrorCode::NotPdf);
        }
        order.push_back(row);
    };
    if (frame.Interlace) {
        static constexpr int start[] = {0, 4, 2, 1};
        static constexpr int step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int row = start[pass]; row < frame.Height; row += step[pass]) {
                readRow(row);
            }
        }
    } else {
        for (int row = 0; row < frame.Height; ++row) {
            readRow(row);
        }
    }

    Raster raster;
    raster.width = int(width);
    raster.height = int(height);
    raster.channels = 3;
    const size_t pixels = size_t(width) * size_t(height);
    raster.color.assign(pixels * 3, 255);
    raster.alpha.assign(pixels, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        const GifPixelType* line = rows.data() + i * frameWidth;
        const size_t y = size_t(frame.Top) + size_t(order[i]);
        for (size_t x = 0; x < frameWidth; ++x) {
            const int index = line[x];
            if (index == transparent) {
                continue;
            }
            const size_t at = y * size_t(width) + size_t(frame.Left) + x;
            std::uint8_t* rgb = raster.color.data() + at * 3;
            if (index < map->ColorCount) {
                rgb[0] = map->Colors[index].Red;
                rgb[1] = map->Colors[index].Green;
                rgb[2] = map->Colors[index].Blue;
            } else {
                rgb[0] = rgb[1] = rgb[2] = 0;
            }
            raster.alpha[at] = 255;
        }
    }
    return raster;
}

} // namespace pdfengine
