#include "pdf/analysisstate.h"
#include "pdf/engine_p.h"
#include "pdf/filesource.h"
#include "pdf/loader.h"

#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QCoreApplication>

namespace pdfengine {

namespace {

// A text string of the information dictionary as Unicode: UTF-16 (either byte order, with its
// mark), UTF-8 with its mark, or PDFDocEncoding.
QString decodeTextString(QPDFObjectHandle value)
{
    if (!value.isString()) {
        return QString();
    }
    const std::string raw = value.getStringValue();
    if (raw.size() >= 3 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        return QString::fromUtf8(raw.data() + 3, static_cast<qsizetype>(raw.size() - 3));
    }
    return QString::fromStdString(value.getUTF8Value());
}

QString encryptionInWords(QPDF& pdf)
{
    int R = 0;
    int P = 0;
    int V = 0;
    QPDF::encryption_method_e stream = QPDF::e_none;
    QPDF::encryption_method_e string = QPDF::e_none;
    QPDF::encryption_method_e file = QPDF::e_none;
    if (!pdf.isEncrypted(R, P, V, stream, string, file)) {
        return QString();
    }
    // What protects the content: streams first, then strings, then embedded files only. Before V4
    // there are no crypt filters and everything is RC4.
    QPDF::encryption_method_e method = V < 4 ? QPDF::e_rc4 : stream;
    for (QPDF::encryption_method_e other : {string, file}) {
        if (method == QPDF::e_none || method == QPDF::e_unknown) {
            method = other;
        }
    }
    switch (method) {
    case QPDF::e_aesv3:
        return QStringLiteral("AES-256");
    case QPDF::e_aes:
        return QStringLiteral("AES-128");
    case QPDF::e_rc4: {
        int bits = 40;
        QPDFObjectHandle length = pdf.getTrailer().getKey("/Encrypt").getKey("/Length");
        if (V >= 2 && length.isInteger()) {
            bits = static_cast<int>(length.getIntValue());
        }
        if (V == 4) {
            // Crypt filters of V4 give the key length in bytes and default to 128 bits.
            bits = 128;
            QPDFObjectHandle filters = pdf.getTrailer().getKey("/Encrypt").getKey("/CF");
            QPDFObjectHandle name = pdf.getTrailer().getKey("/Encrypt").getKey("/StmF");
            if (filters.isDictionary() && name.isName()) {
                QPDFObjectHandle filterLength = filters.getKey(name.getName()).getKey("/Length");
                if (filterLength.isInteger()) {
                    const long long n = filterLength.getIntValue();
                    bits = static_cast<int>(n <= 16 ? n * 8 : n);
                }
            }
        }
        if (bits < 40 || bits > 128 || bits % 8 != 0) {
            bits = (V == 1) ? 40 : 128;
        }
        return QStringLiteral("RC4 %1-bit").arg(bits);
    }
    case QPDF::e_none:
    case QPDF::e_unknown:
        break;
    }
    // Identity crypt filters throughout: the file still asks for a password.
    return V >= 5 ? QStringLiteral("AES-256") : QStringLiteral("Unknown");
}

} // namespace

} // namespace pdfengine

int PdfComponent::AnalyseFile(const QString& path, const QString& password)
{
    return d->guard(0, [&] {
        pdfengine::Analysis analysis;
        pdfengine::OpenedPdf kept;
        {
            // Unless it is kept for loading, the QPDF (and with it the file) goes away at the end of this
            // block. A kept one is read through the pool, as a loaded document is, so that thousands of them
            // hold only a few files open.
            int recovered = 0;
            if (d->analyses.keepParses) {
                d->analyses.kept.erase(path);
                kept = pdfengine::openPdf(path, password, d->pool());
                recovered = kept.recoveredPages;
            }
            std::shared_ptr<QPDF> pdf = kept.pdf ? kept.pdf : pdfengine::openPdf(path, password, &recovered);
            analysis.items[1] = QString::fromStdString(pdf->getPDFVersion());
            QPDFObjectHandle info = pdf->getTrailer().getKey("/Info");
            if (info.isDictionary()) {
                const char* keys[] = {"/Author", "/Title", "/Subject", "/Keywords", "/Creator", "/Producer"};
                for (size_t i = 0; i < std::size(keys); ++i) {
                    analysis.items[i + 2] = pdfengine::decodeTextString(info.getKey(keys[i]));
                }
            }
            analysis.items[8] = pdfengine::encryptionInWords(*pdf);
            analysis.items[9] = QString::number(QPDFPageDocumentHelper(*pdf).getAllPages().size());
            if (recovered > 0) {
                analysis.items[10] = QCoreApplication::translate(
                    "PdfComponent",
                    "The file has no usable page tree; %n page(s) found in it were taken in file order.", nullptr,
                    recovered);
            }
        }
        if (kept.pdf) {
            const bool encrypted = !analysis.items[8].isEmpty();
            d->analyses.kept[path] = pdfengine::KeptParse{kept, encrypted, encrypted ? password : QString()};
        }
        const int handle = d->newHandle();
        d->analyses.analyses.emplace(handle, std::move(analysis));
        return handle;
    });
}

QString PdfComponent::GetAnalysisInfo(int analysis, int item)
{
    return d->guard(QString(), [&] {
        auto found = d->analyses.analyses.find(analysis);
        if (found == d->analyses.analyses.end() || item < 1 || item > 10) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        return found->second.items[static_cast<size_t>(item)];
    });
}

int PdfComponent::DeleteAnalysis(int analysis)
{
    return d->guard(0, [&] {
        if (d->analyses.analyses.erase(analysis) == 0) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        return 1;
    });
}

void PdfComponent::keepParsesForLoading(bool keep)
{
    d->analyses.keepParses = keep;
    if (!keep) {
        d->analyses.kept.clear();
    }
}

namespace pdfengine {

bool takeKeptParse(AnalysisState& state, const QString& path, const QString& password, OpenedPdf& opened)
{
    auto found = state.kept.find(path);
    if (found == state.kept.end()) {
        return false;
    }
    // Each parse serves one load: a document is changed by what is done with it.
    KeptParse kept = std::move(found->second);
    state.kept.erase(found);
    if (kept.encrypted && kept.password != password) {
        return false;
    }
    // A file changed or replaced since it was analysed is read afresh.
    if (!kept.opened.source || !kept.opened.source->unchangedOnDisk()) {
        return false;
    }
    opened = std::move(kept.opened);
    return true;
}

} // namespace pdfengine
