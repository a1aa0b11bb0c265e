// Direct access: rendering single pages of a file to JPEG or PNG with poppler, as a reader shows
// them (crop box, /Rotate, annotation appearances) on white paper.
//
// A page whose picture at the requested resolution would exceed kMaxRenderPixels pixels, or
// kMaxRenderSide pixels on one side, is rendered at the largest resolution that fits instead of
// failing: the picture keeps the page's proportions and the callers (previews) scale it anyway,
// while a page claiming to be kilometres wide cannot make us allocate gigabytes.

#include "pdf/engine_p.h"
#include "pdf/loader.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QSaveFile>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcPoppler, "vellumo.pdf.poppler", QtWarningMsg)

using pdfengine::fail;

void pdfengine::RenderFile::Release::operator()(poppler::document* document) const
{
    delete document;
}

namespace {

constexpr double kMaxRenderPixels = double(1 << 25);
constexpr double kMaxRenderSide = 30000;
constexpr size_t kMaxContentBytes = size_t(64) << 20;

// poppler reports damage through one process-wide function that prints by default. Its messages
// are only of use when chasing a rendering problem, so they go to a logging category that is off
// unless QT_LOGGING_RULES turns on "vellumo.pdf.poppler.debug".
void popplerMessage(const std::string& message, void*)
{
    qCDebug(lcPoppler, "%s", message.c_str());
}

void capturePopplerMessages()
{
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(popplerMessage, nullptr); });
}

std::unique_ptr<poppler::document, pdfengine::RenderFile::Release> adopt(poppler::document* document)
{
    return std::unique_ptr<poppler::document, pdfengine::RenderFile::Release>(document);
}

// Opens the file with qpdf (repairing what it can, and accepting every form of the password the
// engine's loader accepts) and hands poppler a decrypted copy in memory.
std::unique_ptr<poppler::document, pdfengine::RenderFile::Release> openThroughQpdf(const QString& path,
                                                                                   const QString& password)
{
    std::shared_ptr<QPDF> pdf = pdfengine::openPdf(path, password); // throws 1, 2 or 404
    // A flat page tree with true counts: poppler gives up on trees whose /Count lies.
    pdf->pushInheritedAttributesToPage();
    QPDFObjectHandle pageTree = pdf->getRoot().getKey("/Pages");
    if (pageTree.isDictionary()) {
        pageTree.replaceKey("/Count", QPDFObjectHandle::newInteger(
                                          static_cast<long long>(QPDFPageDocumentHelper(*pdf).getAllPages().size())));
    }
    QPDFWriter writer(*pdf);
    writer.setOutputMemory();
    writer.setPreserveEncryption(false);
    // Streams are copied as they are: nothing is decompressed on the way.
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    poppler::byte_array bytes(reinterpret_cast<const char*>(buffer->getBuffer()),
                              reinterpret_cast<const char*>(buffer->getBuffer()) + buffer->getSize());
    buffer.reset();
    auto document = adopt(poppler::document::load_from_data(&bytes));
    if (!document || document->is_locked()) {
        fail(PdfErrorCode::NotPdf);
    }
    return document;
}

struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void onJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void onJpegMessage(j_common_ptr) {}

// Encodes RGB888 rows with libjpeg (Qt's JPEG writer is a plug-in that may be missing). No object
// with a destructor lives between setjmp and the libjpeg calls.
bool encodeJpeg(const QImage* image, int quality, unsigned char** out, unsigned long* outSize)
{
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = onJpegError;
    error.manager.output_message = onJpegMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = JDIMENSION(image->width());
    info.image_height = JDIMENSION(image->height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image->constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void writeJpeg(const QImage& image, QSaveFile& file)
{
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const bool encoded = encodeJpeg(&image, 85, &data, &size);
    std::unique_ptr<unsigned char, decltype(&std::free)> owner(data, &std::free);
    if (!encoded || !data) {
        fail(PdfErrorCode::NotPdf);
    }
    if (file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        fail(PdfErrorCode::CannotWrite);
    }
}

// Counts decoded bytes and stops the decoding once there are too many.
class CappedCount : public Pipeline
{
public:
    explicit CappedCount(size_t cap) : Pipeline("content-size", nullptr), m_cap(cap) {}
    void write(unsigned char const*, size_t length) override
    {
        m_total += length;
        if (m_total > m_cap) {
            m_exceeded = true;
            throw std::length_error("content stream too large");
        }
    }
    void finish() override {}
    bool exceeded() const { return m_exceeded; }

private:
    size_t m_cap;
    size_t m_total = 0;
    bool m_exceeded = false;
};

// poppler cannot be interrupted while it interprets a page, so pages whose content would keep it
// busy for minutes are refused before it starts: content streams coded with image filters (never
// valid for content, and the usual shape of decompression bombs) and content that decodes to more
// than kMaxContentBytes. When qpdf cannot read the file at all, poppler is left to try.
void checkPageContent(const pdfengine::RenderFile& file, int pageNumber)
{
    std::shared_ptr<QPDF> pdf;
    try {
        pdf = pdfengine::openPdf(file.path, file.password);
    } catch (...) {
        return;
    }
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*pdf).getAllPages();
    if (pageNumber < 1 || size_t(pageNumber) > pages.size()) {
        return;
    }
    CappedCount counter(kMaxContentBytes);
    for (QPDFObjectHandle stream : pages[size_t(pageNumber - 1)].getPageContents()) {
        if (!stream.isStream()) {
            continue;
        }
        QPDFObjectHandle filter = stream.getDict().getKey("/Filter");
        std::vector<QPDFObjectHandle> filters =
            filter.isArray() ? filter.getArrayAsVector() : std::vector<QPDFObjectHandle>{filter};
        for (QPDFObjectHandle& name : filters) {
            for (const char* image : {"/JBIG2Decode", "/DCTDecode", "/JPXDecode", "/CCITTFaxDecode"}) {
                if (name.isNameAndEquals(image)) {
                    fail(PdfErrorCode::NotPdf);
                }
            }
        }
        try {
            stream.pipeStreamData(&counter, nullptr, 0, qpdf_dl_generalized, true, false);
        } catch (...) {
        }
        if (counter.exceeded()) {
            fail(PdfErrorCode::NotPdf);
        }
    }
}

pdfengine::RenderFile& renderFile(PdfComponent::Impl& d, int handle)
{
    auto found = d.render.files.find(handle);
    if (found == d.render.files.end()) {
        fail(PdfErrorCode::BadArgument);
    }
    return found->second;
}

} // namespace

int PdfComponent::DAOpenFileReadOnly(const QString& path, const QString& password)
{
    return d->guard(0, [&] {
        capturePopplerMessages();
        QFileInfo info(path);
        if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
            fail(PdfErrorCode::CannotRead);
        }
        const std::string pw = pdfengine::utf8(password);
        // poppler 22.12 overruns a stack buffer on AES-256 files given a password of more than 127
        // bytes (the standard truncates there); qpdf takes such passwords safely.
        std::unique_ptr<poppler::document, pdfengine::RenderFile::Release> document;
        if (pw.size() <= 127) {
            document = adopt(poppler::document::load_from_file(QFile::encodeName(path).toStdString(), pw, pw));
        }
        // poppler tries the password only as typed and repairs less than qpdf: whenever it cannot
        // open the file, qpdf decides whether it can be opened at all and with which password.
        if (!document || document->is_locked() || document->pages() < 1) {
            document = openThroughQpdf(path, password);
        }
        const int pages = document->pages();
        if (pages < 1) {
            fail(PdfErrorCode::NotPdf);
        }
        const int handle = d->newHandle();
        pdfengine::RenderFile& file = d->render.files[handle];
        file.document = std::move(document);
        file.pageCount = pages;
        file.path = path;
        file.password = password;
        return handle;
    });
}

int PdfComponent::DAFindPage(int file, int page)
{
    return d->guard(0, [&] {
        const pdfengine::RenderFile& open = renderFile(*d, file);
        if (page < 1 || page > open.pageCount) {
            fail(PdfErrorCode::BadArgument);
        }
        // The page number is the reference: it stays valid as long as the file is open.
        return page;
    });
}

int PdfComponent::DARenderPageToFile(int file, int pageRef, int options, int dpi, const QString& path)
{
    return d->guard(0, [&] {
        capturePopplerMessages();
        const pdfengine::RenderFile& open = renderFile(*d, file);
        if (pageRef < 1 || pageRef > open.pageCount || (options != 0 && options != 1) || dpi < 1 || path.isEmpty()) {
            fail(PdfErrorCode::BadArgument);
        }
        checkPageContent(open, pageRef);
        std::unique_ptr<poppler::page> page(open.document->create_page(pageRef - 1));
        if (!page) {
            fail(PdfErrorCode::NotPdf);
        }
        poppler::rectf box = page->page_rect(poppler::crop_box);
        double widthPt = std::abs(box.width());
        double heightPt = std::abs(box.height());
        const poppler::page::orientation_enum orientation = page->orientation();
        if (orientation == poppler::page::landscape || orientation == poppler::page::seascape) {
            std::swap(widthPt, heightPt);
        }
        if (!(widthPt > 0) || !(heightPt > 0) || !std::isfinite(widthPt) || !std::isfinite(heightPt)) {
            fail(PdfErrorCode::NotPdf);
        }
        double resolution = dpi;
        const double widthPx = widthPt * resolution / 72.0;
        const double heightPx = heightPt * resolution / 72.0;
        double scale = std::min({1.0, std::sqrt(kMaxRenderPixels / (widthPx * heightPx)), kMaxRenderSide / widthPx,
                                 kMaxRenderSide / heightPx});
        resolution *= scale;

        poppler::page_renderer renderer;
        renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
        renderer.set_paper_color(0xffffffff);
        renderer.set_image_format(poppler::image::format_rgb24);
        poppler::image rendered = renderer.render_page(page.get(), resolution, resolution);
        if (!rendered.is_valid() || rendered.width() < 1 || rendered.height() < 1 ||
            rendered.format() != poppler::image::format_rgb24) {
            fail(PdfErrorCode::NotPdf);
        }
        const QImage image(reinterpret_cast<const uchar*>(rendered.const_data()), rendered.width(), rendered.height(),
                           rendered.bytes_per_row(), QImage::Format_RGB888);

        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly)) {
            fail(PdfErrorCode::CannotWrite);
        }
        if (options == 0) {
            writeJpeg(image, out);
        } else if (!image.save(&out, "PNG")) {
            fail(PdfErrorCode::CannotWrite);
        }
        if (!out.commit()) {
            fail(PdfErrorCode::CannotWrite);
        }
        return 1;
    });
}

int PdfComponent::DACloseFile(int file)
{
    return d->guard(0, [&] {
        if (d->render.files.erase(file) == 0) {
            fail(PdfErrorCode::BadArgument);
        }
        return 1;
    });
}
