#include "pdf/loader.h"

#include "pdf/engine_p.h"
#include "pdf/filesource.h"
#include "pdf/pagetreerecovery.h"
#include "pdf/passwords.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFileInfo>

#include <functional>
#include <mutex>
#include <new>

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

// Public-key (certificate) security: no password can open such a file, so asking for one would
// send the person on a useless search. qpdf refuses the file while reading its encryption, after
// the trailer is known.
bool usesCertificateSecurity(QPDF& pdf)
{
    try {
        QPDFObjectHandle encrypt = pdf.getTrailer().getKey("/Encrypt");
        if (!encrypt.isDictionary()) {
            return false;
        }
        QPDFObjectHandle filter = encrypt.getKey("/Filter");
        QPDFObjectHandle subFilter = encrypt.getKey("/SubFilter");
        return (filter.isName() && filter.getName() == "/Adobe.PubSec") ||
               (subFilter.isName() && subFilter.getName().rfind("/adbe.pkcs7", 0) == 0) ||
               encrypt.hasKey("/Recipients");
    } catch (const std::exception&) {
        return false;
    }
}

// Runs `process` with each byte form the password may have been encrypted with, until one opens
// the file; maps qpdf's failures to the engine's codes, keeping qpdf's words as the reason.
std::shared_ptr<QPDF> openWithCandidates(const QString& path, const QString& password,
                                         const std::function<void(QPDF&, const std::string&)>& process,
                                         int* recoveredPages)
{
    QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable()) {
        fail(PdfErrorCode::CannotRead, describeUnreadableFile(path));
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
            const int recovered = recoverPageTree(*pdf);
            if (recoveredPages) {
                *recoveredPages = recovered;
            }
            return pdf;
        } catch (const QPDFExc& e) {
            if (e.getErrorCode() == qpdf_e_password) {
                if (i + 1 < candidates.size()) {
                    continue;
                }
                fail(PdfErrorCode::NeedPassword);
            }
            if (e.getErrorCode() == qpdf_e_system) {
                fail(PdfErrorCode::CannotRead, describeLibraryError(e));
            }
            if (e.getErrorCode() == qpdf_e_unsupported && usesCertificateSecurity(*pdf)) {
                fail(PdfErrorCode::Certificate);
            }
            fail(PdfErrorCode::NotPdf, describeLibraryError(e));
        } catch (const EngineError&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            fail(PdfErrorCode::NotPdf, describeLibraryError(e));
        }
    }
    fail(PdfErrorCode::NeedPassword);
}

} // namespace

std::shared_ptr<QPDF> openPdf(const QString& path, const QString& password, int* recoveredPages)
{
    const std::string name = QFile::encodeName(path).toStdString();
    return openWithCandidates(
        path, password,
        [&name](QPDF& pdf, const std::string& candidate) { pdf.processFile(name.c_str(), candidate.c_str()); },
        recoveredPages);
}

OpenedPdf openPdf(const QString& path, const QString& password, const std::shared_ptr<SourcePool>& pool)
{
    OpenedPdf opened;
    opened.pdf = openWithCandidates(
        path, password,
        [&](QPDF& pdf, const std::string& candidate) {
            auto source = std::make_shared<ReopeningFileSource>(path, pool);
            if (!source->openFirst()) {
                fail(PdfErrorCode::CannotRead, describeUnreadableFile(path));
            }
            pdf.processInputSource(source, candidate.c_str());
            opened.source = source;
        },
        &opened.recoveredPages);
    return opened;
}

} // namespace pdfengine
