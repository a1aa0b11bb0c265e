// JPEG files go into the PDF byte for byte (DCTDecode), so they are never decoded here; their
// marker segments are walked instead, which is enough to learn the size, the colour layout, the
// Adobe and EXIF markers, and to notice a file cut short (no end-of-image marker after the scans).

#include "pdf/engine_p.h"
#include "pdf/imagedecoder.h"

#include <cstring>

namespace pdfengine {

namespace {

struct JpegFacts
{
    bool sawFrame = false;
    bool sawScan = false;
    int width = 0;
    int height = 0;
    int components = 0;
    bool adobe = false;
    int orientation = 1;
    bool sawExif = false;
};

bool isStandaloneMarker(unsigned marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Frame types that PDF readers decode: baseline, extended sequential and progressive Huffman.
bool isSupportedFrame(unsigned marker)
{
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
}

bool isOtherFrame(unsigned marker)
{
    return marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void readFrame(JpegFacts& facts, const unsigned char* s, size_t length)
{
    if (facts.sawFrame || length < 6) {
        fail(PdfErrorCode::NotPdf);
    }
    const int precision = s[0];
    facts.height = s[1] << 8 | s[2];
    facts.width = s[3] << 8 | s[4];
    facts.components = s[5];
    if (length < 6 + size_t(facts.components) * 3) {
        fail(PdfErrorCode::NotPdf);
    }
    // A height of 0 defers it to a DNL marker, which PDF readers do not support.
    checkImageSize(facts.width, facts.height);
    if (precision != 8 || (facts.components != 1 && facts.components != 3 && facts.components != 4)) {
        fail(PdfErrorCode::NotPdf);
    }
    facts.sawFrame = true;
}

// Skips entropy-coded data from `pos`; returns the offset of the next marker's 0xFF, or `size`.
size_t skipScanData(const unsigned char* data, size_t size, size_t pos)
{
    while (pos + 1 < size) {
        const unsigned char* hit = static_cast<const unsigned char*>(std::memchr(data + pos, 0xFF, size - pos - 1));
        if (!hit) {
            return size;
        }
        pos = static_cast<size_t>(hit - data);
        const unsigned next = data[pos + 1];
        if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) {
            // Stuffed zero, fill byte or restart marker: still inside the scan.
            pos += (next == 0xFF) ? 1 : 2;
            continue;
        }
        return pos;
    }
    return size;
}

} // namespace

DecodedImage decodeJpeg(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    JpegFacts facts;
    size_t pos = 2; // past SOI
    bool ended = false;
    while (!ended) {
        if (pos >= size || data[pos] != 0xFF) {
            fail(PdfErrorCode::NotPdf);
        }
        while (pos < size && data[pos] == 0xFF) {
            ++pos; // fill bytes
        }
        if (pos >= size) {
            fail(PdfErrorCode::NotPdf);
        }
        const unsigned marker = data[pos++];
        if (isStandaloneMarker(marker)) {
            continue;
        }
        if (marker == 0xD9) {
            ended = true;
            break;
        }
        if (marker == 0xD8 || pos + 2 > size) {
            fail(PdfErrorCode::NotPdf);
        }
        const size_t length = size_t(data[pos]) << 8 | data[pos + 1];
        if (length < 2 || pos + length > size) {
            fail(PdfErrorCode::NotPdf);
        }
        const unsigned char* segment = data + pos + 2;
        const size_t segmentLength = length - 2;
        if (isSupportedFrame(marker)) {
            readFrame(facts, segment, segmentLength);
        } else if (isOtherFrame(marker)) {
            fail(PdfErrorCode::NotPdf); // lossless, hierarchical or arithmetic-coded
        } else if (marker == 0xE1 && !facts.sawExif && segmentLength >= 6 && std::memcmp(segment, "Exif\0\0", 6) == 0) {
            facts.sawExif = true;
            facts.orientation = exifOrientation(segment + 6, segmentLength - 6);
        } else if (marker == 0xEE && segmentLength >= 12 && std::memcmp(segment, "Adobe", 5) == 0) {
            facts.adobe = true;
        }
        pos += length;
        if (marker == 0xDA) {
            if (!facts.sawFrame) {
                fail(PdfErrorCode::NotPdf);
            }
            facts.sawScan = true;
            pos = skipScanData(data, size, pos);
        }
    }
    if (!facts.sawFrame || !facts.sawScan) {
        fail(PdfErrorCode::NotPdf);
    }

    DecodedImage image;
    image.streamWidth = facts.width;
    image.streamHeight = facts.height;
    image.orientation = facts.orientation;
    const bool turned = facts.orientation >= 5;
    image.width = turned ? facts.height : facts.width;
    image.height = turned ? facts.width : facts.height;
    image.components = facts.components;
    // Adobe applications write CMYK JPEGs with every sample inverted and mark them with APP14.
    image.invertedCmyk = facts.components == 4 && facts.adobe;
    image.data = std::make_shared<Buffer>(size);
    std::memcpy(image.data->getBuffer(), data, size);
    image.filter = "/DCTDecode";
    return image;
}

} // namespace pdfengine
