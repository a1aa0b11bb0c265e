// Writing a document: to a temporary file beside the target, renamed over it only when complete.

#include "pdf/engine_p.h"
#include "pdf/filesource.h"
#include "pdf/pagecopy.h"
#include "pdf/security.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFWriter.hh>

#include <QSaveFile>

#include <stdexcept>

namespace {

// QPDFWriter's output into a QSaveFile, which writes a temporary file in the target's folder and
// renames it over the target on commit.
class SaveFilePipeline : public Pipeline
{
public:
    explicit SaveFilePipeline(QSaveFile& file) : Pipeline("save file", nullptr), m_file(file) {}

    void write(unsigned char const* data, size_t length) override
    {
        while (length > 0) {
            const qint64 written = m_file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(length));
            if (written <= 0) {
                throw std::runtime_error("cannot write the output file");
            }
            data += written;
            length -= static_cast<size_t>(written);
        }
    }

    void finish() override
    {
        if (!m_file.flush()) {
            throw std::runtime_error("cannot write the output file");
        }
    }

private:
    QSaveFile& m_file;
};

} // namespace

int PdfComponent::SaveToFile(const QString& path)
{
    return d->guard(0, [&] {
        pdfengine::Document& document = d->selected();
        if (path.isEmpty()) {
            pdfengine::fail(PdfErrorCode::CannotWrite);
        }
        if (document.source) {
            try {
                document.source->verify();
            } catch (const std::exception&) {
                pdfengine::fail(PdfErrorCode::CannotRead);
            }
        }
        pdfengine::settleLinks(document);

        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            pdfengine::fail(PdfErrorCode::CannotWrite);
        }
        const auto failuresBefore = d->sourcePool ? d->sourcePool->failures() : 0;
        SaveFilePipeline output(file);
        try {
            QPDFWriter writer(*document.pdf);
            writer.setOutputPipeline(&output);
            writer.setCompressStreams(true);
            // Streams already compressed keep their data as it is: decoding and compressing them
            // again would cost most of the time of a merge and gain nothing. Streams without a
            // filter are still compressed.
            writer.setDecodeLevel(qpdf_dl_none);
            writer.setObjectStreamMode(qpdf_o_generate);
            writer.setMinimumPDFVersion(document.minimumVersion);
            pdfengine::configureEncryption(writer, document);
            writer.write();
        } catch (const pdfengine::EngineError&) {
            file.cancelWriting();
            throw;
        } catch (const std::exception&) {
            // Reading an input that changed or vanished is not a write failure.
            const bool readFailed = d->sourcePool && d->sourcePool->failures() != failuresBefore;
            file.cancelWriting();
            pdfengine::fail(
                readFailed ? PdfErrorCode::CannotRead
                           : (file.error() != QFileDevice::NoError ? PdfErrorCode::CannotWrite : PdfErrorCode::NotPdf));
        }
        // qpdf turns unreadable stream data into a warning and writes what it has: never keep that.
        if (d->sourcePool && d->sourcePool->failures() != failuresBefore) {
            file.cancelWriting();
            pdfengine::fail(PdfErrorCode::CannotRead);
        }
        // Documents still read from the file about to be replaced keep it open, so the rename
        // cannot pull their data away.
        if (d->sourcePool) {
            d->sourcePool->pinSourcesOf(path);
        }
        if (!file.commit()) {
            pdfengine::fail(PdfErrorCode::CannotWrite);
        }
        return 1;
    });
}
