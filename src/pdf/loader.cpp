#include "pdf/loader.h"

#include "pdf/engine_p.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFileInfo>

namespace pdfengine {

std::shared_ptr<QPDF> makeQpdf()
{
    auto pdf = std::make_shared<QPDF>();
    pdf->setSuppressWarnings(true);
    return pdf;
}

std::shared_ptr<QPDF> openPdf(const QString& path, const QString& password)
{
    QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable()) {
        fail(PdfErrorCode::CannotRead);
    }
    auto pdf = makeQpdf();
    try {
        pdf->processFile(QFile::encodeName(path).constData(), utf8(password).c_str());
        // Touch the page tree now so that damage shows here, not later in some other method.
        QPDFPageDocumentHelper(*pdf).getAllPages();
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password) {
            fail(PdfErrorCode::NeedPassword);
        }
        if (e.getErrorCode() == qpdf_e_system) {
            fail(PdfErrorCode::CannotRead);
        }
        fail(PdfErrorCode::NotPdf);
    } catch (const EngineError&) {
        throw;
    } catch (const std::bad_alloc&) {
        fail(PdfErrorCode::NotPdf);
    } catch (const std::exception&) {
        fail(PdfErrorCode::NotPdf);
    }
    return pdf;
}

} // namespace pdfengine
