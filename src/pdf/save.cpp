// Writing a document: into a file that gets the target's name only when it is complete and flushed.

#include "pdf/engine_p.h"
#include "pdf/filesource.h"
#include "pdf/pagecopy.h"
#include "pdf/security.h"
#include "platform/safeoutputfile.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFWriter.hh>

#include <QCoreApplication>

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace {

// QPDFWriter's output into the safe output file. It never throws: the writer finishes its pipelines from
// destructors, where an exception would end the program. The first write error is kept, everything after it is
// dropped, and the save fails with that error once the writer returns.
class SaveFilePipeline : public Pipeline
{
public:
    explicit SaveFilePipeline(SafeOutputFile& file) : Pipeline("save file", nullptr), m_file(file)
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

    bool failed() const { return m_failed; }

private:
    static constexpr size_t bufferSize = 256 * 1024;

    void flushBuffer()
    {
        writeAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    void writeAll(const char* data, size_t length)
    {
        if (!m_failed && length > 0 && !m_file.write(data, length)) {
            m_failed = true;
        }
    }

    SafeOutputFile& m_file;
    std::string m_buffer;
    bool m_failed = false;
};

// Passes the writer's progress on; a caller that says stop ends the save from inside the writer, which unwinds
// cleanly (the file pipeline never throws).
class SaveProgress : public QPDFWriter::ProgressReporter
{
public:
    explicit SaveProgress(std::function<bool(int)> handler) : m_handler(std::move(handler)) {}

    void reportProgress(int percent) override
    {
        if (m_handler && !m_handler(percent)) {
            pdfengine::fail(PdfErrorCode::CannotWrite,
                            QCoreApplication::translate("PdfComponent", "the save was stopped"));
        }
    }

private:
    std::function<bool(int)> m_handler;
};

QString cannotWrite(const SafeOutputFile& file)
{
    return file.errorString().isEmpty() ? QCoreApplication::translate("PdfComponent", "the file cannot be written")
                                        : file.errorString();
}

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
            } catch (const std::exception& error) {
                pdfengine::fail(PdfErrorCode::CannotRead, pdfengine::describeLibraryError(error));
            }
        }
        pdfengine::settleLinks(document);

        SafeOutputFile file(path);
        if (!file.open()) {
            pdfengine::fail(PdfErrorCode::CannotWrite, cannotWrite(file));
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
                writer.registerProgressReporter(std::make_shared<SaveProgress>(d->saveProgress));
            }
            writer.write();
        } catch (const pdfengine::EngineError&) {
            throw;
        } catch (const std::exception& error) {
            // Reading an input that changed or vanished is not a write failure.
            const bool readFailed = d->sourcePool && d->sourcePool->failures() != failuresBefore;
            if (readFailed) {
                pdfengine::fail(PdfErrorCode::CannotRead, QString::fromStdString(error.what()));
            }
            if (output.failed()) {
                pdfengine::fail(PdfErrorCode::CannotWrite, cannotWrite(file));
            }
            pdfengine::fail(PdfErrorCode::NotPdf, QString::fromStdString(error.what()));
        }
        if (output.failed()) {
            pdfengine::fail(PdfErrorCode::CannotWrite, cannotWrite(file));
        }
        // qpdf turns unreadable stream data into a warning and writes what it has: never keep that.
        if (d->sourcePool && d->sourcePool->failures() != failuresBefore) {
            pdfengine::fail(PdfErrorCode::CannotRead, pdfengine::describeChangedSource());
        }
        // Documents still read from the file about to be replaced keep it open, so the rename
        // cannot pull their data away.
        if (d->sourcePool) {
            d->sourcePool->pinSourcesOf(path);
        }
        if (!file.commit()) {
            pdfengine::fail(PdfErrorCode::CannotWrite, cannotWrite(file));
        }
        return 1;
    });
}
