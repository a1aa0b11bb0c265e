// Writing a document: to a temporary file beside the target, renamed over it only when complete.

#include "pdf/engine_p.h"
#include "pdf/filesource.h"
#include "pdf/pagecopy.h"
#include "pdf/security.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFWriter.hh>

#include <QSaveFile>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// QPDFWriter's output into a QSaveFile, which writes a temporary file in the target's folder and
// renames it over the target on commit.
class SaveFilePipeline : public Pipeline
{
public:
    explicit SaveFilePipeline(QSaveFile& file) : Pipeline("save file", nullptr), m_file(file)
    {
        m_buffer.reserve(bufferSize);
    }

    // The writer sends many small pieces and some large ones (stream data): small ones are
    // gathered, large ones go to the file as they are.
    void write(unsigned char const* data, size_t length) override
    {
        const char* bytes = reinterpret_cast<const char*>(data);
        if (m_buffer.size() + length <= bufferSize) {
            m_buffer.append(bytes, length);
            return;
        }
        flushBuffer();
        if (length >= bufferSize) {
            writeAll(bytes, length);
        } else {
            m_buffer.append(bytes, length);
        }
    }

    void finish() override { flushBuffer(); }

private:
    static constexpr size_t bufferSize = 256 * 1024;

    void flushBuffer()
    {
        writeAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    void writeAll(const char* data, size_t length)
    {
        while (length > 0) {
            const qint64 written = m_file.write(data, static_cast<qint64>(length));
            if (written <= 0) {
                throw std::runtime_error("cannot write the output file");
            }
            data += written;
            length -= static_cast<size_t>(written);
        }
    }

    QSaveFile& m_file;
    std::string m_buffer;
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
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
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
            if (d->saveProgress) {
                writer.registerProgressReporter(
                    std::make_shared<QPDFWriter::FunctionProgressReporter>([report = d->saveProgress](int percent) {
                        if (!report(percent))
                            pdfengine::fail(PdfErrorCode::CannotWrite);
                    }));
            }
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
