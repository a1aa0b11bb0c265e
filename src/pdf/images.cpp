// Images: loaded into the instance once, drawn into any document as image XObjects.

#include "pdf/engine_p.h"
#include "pdf/imagedecoder.h"
#include "pdf/pagecanvas.h"
#include "pdf/pageresource.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using pdfengine::fail;

namespace {

// Files above this size are not read at all: no picture the decoders accept needs more.
constexpr qint64 kMaxImageFileBytes = qint64(1) << 31;

// An image XObject of 8-bit samples: `data` as stored, encoded with `filter` ("" when raw).
QPDFObjectHandle imageStream(QPDF& pdf, const std::shared_ptr<Buffer>& data, const std::string& filter, int width,
                             int height, const char* colorSpace)
{
    // The stream's data is replaced wholesale; DecodeParms is always left null, so a filter here
    // must need no parameters.
    QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf);
    // An empty filter becomes a null /Filter, so readers take the samples as raw 8-bit values.
    image.replaceStreamData(data, filter.empty() ? QPDFObjectHandle::newNull() : QPDFObjectHandle::newName(filter),
                            QPDFObjectHandle::newNull());
    QPDFObjectHandle dict = image.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(colorSpace));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    return image;
}

QPDFObjectHandle makeImageXObject(QPDF& pdf, const pdfengine::DecodedImage& picture)
{
    // Indexed by component count: counts 1, 3 and 4 name a device space, while 0 and 2 map to an
    // empty name.
    static const char* const colorSpaces[] = {"", "/DeviceGray", "", "/DeviceRGB", "/DeviceCMYK"};
    // The stream keeps the stored sample size; for orientations 5 to 8 the upright width and
    // height are the swapped values, and the turn is applied when drawing.
    QPDFObjectHandle image = imageStream(pdf, picture.data, picture.filter, picture.streamWidth, picture.streamHeight,
                                         colorSpaces[picture.components]);
    if (picture.invertedCmyk) {
        // A Decode pair of 1 0 for each of the four channels maps every sample v to 1 - v, undoing
        // the inverted CMYK marked by the APP14 segment.
        image.getDict().replaceKey("/Decode", QPDFObjectHandle::parse("[1 0 1 0 1 0 1 0]"));
    }
    if (picture.alpha) {
        // The soft mask is a separate gray stream with the same stored dimensions and its own
        // filter, so it lines up sample for sample with the colour data.
        image.getDict().replaceKey("/SMask", imageStream(pdf, picture.alpha, picture.alphaFilter, picture.streamWidth,
                                                         picture.streamHeight, "/DeviceGray"));
    }
    return image;
}

// The matrix that turns the stored samples upright inside the unit square (EXIF numbering), for
// JPEG data that is embedded without being decoded.
std::string orientationMatrix(int orientation)
{
    // Each matrix maps the unit square onto itself. For example, case 6 sends (x, y) to (y, 1 -
    // x), so (0, 0) lands on (0, 1) and (1, 0) lands on (0, 0). It is emitted after the placement
    // matrix, so it acts before the square is scaled into the target box.
    switch (orientation) {
    case 2:
        return "-1 0 0 1 1 0 cm\n";
    case 3:
        return "-1 0 0 -1 1 1 cm\n";
    case 4:
        return "1 0 0 -1 0 1 cm\n";
    case 5:
        return "0 -1 -1 0 1 1 cm\n";
    case 6:
        return "0 -1 1 0 0 1 cm\n";
    case 7:
        return "0 1 1 0 0 0 cm\n";
    case 8:
        return "0 1 -1 0 1 0 cm\n";
    default:
        return {};
    }
}

} // namespace

int PdfComponent::CompressImages(int flag)
{
    return d->guard(0, [&] {
        // The flag is read only when an image is loaded, so images already added keep the encoding
        // they were loaded with.
        d->images.compress = flag != 0;
        return 1;
    });
}

namespace {

// Opens an image file for reading, refusing what is not a regular readable file (a pipe would wait
// for ever) and files larger than any picture the decoders accept.
void openImageFile(const QString& path, QFile& file)
{
    QFileInfo info(path);
    // isFile rules out directories, pipes and devices, any of which could block or fail part way
    // through a read.
    if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
        fail(PdfErrorCode::CannotRead, pdfengine::describeUnreadableFile(path));
    }
    if (info.size() > kMaxImageFileBytes) {
        // With the limit at 2^31 bytes, the message reports 2048 MB.
        fail(PdfErrorCode::ImageTooLarge,
             QCoreApplication::translate("PdfComponent", "the image file is larger than %1 MB")
                 .arg(kMaxImageFileBytes / (1024 * 1024)));
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(PdfErrorCode::CannotRead, file.errorString());
    }
}

// Decodes page `page` of the open image file with every limit the engine applies; damaged data is code 2 with a
// reason.
pdfengine::DecodedImage decodeImageFile(QFile& file, bool compress, int page)
{
    pdfengine::DecodedImage picture;
    try {
        picture = pdfengine::decodeImage(file, compress, page);
    } catch (const pdfengine::EngineError& error) {
        // Only a bare NotPdf gets the generic damaged-data text; errors that carry their own
        // reason, and other codes, are rethrown unchanged.
        if (error.code == PdfErrorCode::NotPdf && error.text.isEmpty()) {
            fail(PdfErrorCode::NotPdf,
                 QCoreApplication::translate("PdfComponent", "the image data is damaged or cannot be decoded"));
        }
        throw;
    }
    // A read error may leave the decoder with short data instead of an exception, so the device
    // state is checked even after decoding succeeds.
    if (file.error() != QFileDevice::NoError) {
        fail(PdfErrorCode::CannotRead, file.errorString());
    }
    return picture;
}

// The selected image; fails with BadArgument when none is.
pdfengine::LoadedImage& selectedImage(pdfengine::ImageState& images)
{
    // The selected handle may never have been set, so it is looked up rather than trusted.
    auto found = images.images.find(images.selected);
    if (found == images.images.end()) {
        fail(PdfErrorCode::BadArgument);
    }
    return found->second;
}

} // namespace

int PdfComponent::AddImageFromFile(const QString& path, int options)
{
    return d->guard(0, [&] {
        // Options is passed to the decoder as the page number, starting at 0; a negative value is
        // refused here.
        if (options < 0) {
            fail(PdfErrorCode::BadArgument);
        }
        QFile file;
        openImageFile(path, file);
        pdfengine::LoadedImage loaded;
        loaded.picture = decodeImageFile(file, d->images.compress, options);
        const int handle = d->newHandle();
        d->images.images.emplace(handle, std::move(loaded));
        // Each successful load becomes the selected image, so a following DrawImage uses it
        // without a SelectImage call.
        d->images.selected = handle;
        return handle;
    });
}

int PdfComponent::ImagePageCount(const QString& path)
{
    return d->guard(0, [&] {
        QFile file;
        openImageFile(path, file);
        // peek leaves the read position at the start, so tiffPageCount reads the file from its
        // first byte. Any other known format counts as a single page.
        const pdfengine::ImageFormat format = pdfengine::sniffImageFormat(file.peek(32));
        if (format == pdfengine::ImageFormat::Unknown) {
            fail(PdfErrorCode::NotPdf);
        }
        return format == pdfengine::ImageFormat::Tiff ? pdfengine::tiffPageCount(file) : 1;
    });
}

int PdfComponent::CheckImageFile(const QString& path)
{
    return d->guard(0, [&] {
        QFile file;
        openImageFile(path, file);
        if (pdfengine::sniffImageFormat(file.peek(32)) == pdfengine::ImageFormat::Unknown) {
            // An unrecognised format returns 2 as a result rather than failing; decoding errors
            // still fail through guard.
            return 2;
        }
        // The decoded picture is discarded, so compression is skipped.
        decodeImageFile(file, false, 0);
        return 1;
    });
}

int PdfComponent::SelectImage(int image)
{
    return d->guard(0, [&] {
        if (!d->images.images.count(image)) {
            fail(PdfErrorCode::BadArgument);
        }
        d->images.selected = image;
        return 1;
    });
}

int PdfComponent::ImageWidth()
{
    return d->guard(0, [&] { return selectedImage(d->images).picture.width; });
}

int PdfComponent::ImageHeight()
{
    return d->guard(0, [&] { return selectedImage(d->images).picture.height; });
}

int PdfComponent::DrawImage(double left, double top, double width, double height)
{
    return d->guard(0, [&] {
        // NaN and infinite values would produce invalid content-stream numbers, and a zero or
        // negative size would draw nothing or a mirrored image.
        if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(width) || !std::isfinite(height) ||
            width <= 0 || height <= 0) {
            fail(PdfErrorCode::BadArgument);
        }
        pdfengine::LoadedImage& image = selectedImage(d->images);
        pdfengine::Document& document = d->selected();
        QPDFPageObjectHelper page = d->selectedPage();

        auto& placed = image.perDocument[d->selectedDocument];
        // The XObject is built once per document and reused. It is rebuilt when the weak pointer
        // no longer points at the document's current QPDF, because an object from another QPDF
        // cannot be referenced here.
        if (placed.xobject.isNull() || placed.pdf.lock() != document.pdf) {
            placed.pdf = document.pdf;
            placed.xobject = makeImageXObject(*document.pdf, image.picture);
        }
        const std::string name = pdfengine::pageResourceFor(page, "/XObject", placed.xobject, "/Im");
        using pdfengine::pdfNumber;
        // Coordinates are top-left based, while PDF places the image's unit square from its
        // lower-left corner. For width 100, height 50, left 10 and top 200, the matrix is 100 0 0
        // 50 10 150 cm.
        const std::string content = pdfNumber(width) + " 0 0 " + pdfNumber(height) + " " + pdfNumber(left) + " " +
                                    pdfNumber(top - height) + " cm\n" + orientationMatrix(image.picture.orientation) +
                                    name + " Do";
        pdfengine::drawOnPage(document, page, content);
        return 1;
    });
}
