#include "pdf/loader.h"

#include "pdf/engine_p.h"
#include "pdf/filesource.h"
#include "pdf/passwords.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFileInfo>

#include <functional>
#include <mutex>

namespace pdfengine {

std::shared_ptr<QPDF> makeQpdf()
{
    static std::once_flag quietLogger;
    std::call_once(quietLogger, [] {
        // Complaints about damaged objects that belong to no document go to qpdf's default
        // logger; the engine reports failures through its results, never on the terminal.
        auto logger = QPDFLogger::defaultLogger();
        logger->setError(logger->discard());
        logger->setWarn(logger->discard());
    });
    auto pdf = std::make_shared<QPDF>();
    pdf->setSuppressWarnings(true);
    return pdf;
}

namespace {

// Runs `process` with each byte form the password may have been encrypted with, until one opens
// the file; maps qpdf's failures to the engine's codes.
std::shared_ptr<QPDF> openWithCandidates(const QString& path, const QString& password,
                                         const std::function<void(QPDF&, const std::string&)>& process)
{
    QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable()) {
        fail(PdfErrorCode::CannotRead);
    }
    std::vector<std::string> candidates = passwordCandidates(password);
    if (candidates.empty()) {
        candidates.emplace_back();
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        auto pdf = makeQpdf();
        try {
            process(*pdf, candidates[i]);
            // Touch the page tree now so that damage shows here, not later in some other method.
            pdf->getAllPages();
            return pdf;
        } catch (const QPDFExc& e) {
            if (e.getErrorCode() == qpdf_e_password) {
                if (i + 1 < candidates.size()) {
                    continue;
                }
                fail(PdfErrorCode::NeedPassword);
            }
            if (e.getErrorCode() == qpdf_e_system) {
                fail(PdfErrorCode::CannotRead);
            }
            fail(PdfErrorCode::NotPdf);
        } catch (const EngineError&) {
            throw;
        } catch (const std::exception&) {
            fail(PdfErrorCode::NotPdf);
        }
    }
    fail(PdfErrorCode::NeedPassword);
}

} // namespace

std::shared_ptr<QPDF> openPdf(const QString& path, const QString& password)
{
    const std::string name = QFile::encodeName(path).toStdString();
    return openWithCandidates(path, password, [&name](QPDF& pdf, const std::string& candidate) {
        pdf.processFile(name.c_str(), candidate.c_str());
    });
}

OpenedPdf openPdf(const QString& path, const QString& password, const std::shared_ptr<SourcePool>& pool)
{
    OpenedPdf opened;
    opened.pdf = openWithCandidates(path, password, [&](QPDF& pdf, const std::string& candidate) {
        auto source = std::make_shared<ReopeningFileSource>(path, pool);
        if (!source->openFirst()) {
            fail(PdfErrorCode::CannotRead);
        }
        pdf.processInputSource(source, candidate.c_str());
        opened.source = source;
    });
    return opened;
}

} // namespace pdfengine
