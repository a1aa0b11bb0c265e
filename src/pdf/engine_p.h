#pragma once

// Private to the engine: the state of one PdfComponent and the rules every method follows at its
// boundary. Each area of the engine keeps its own state in its own header.

#include "pdf/analysisstate.h"
#include "pdf/capturestate.h"
#include "pdf/document.h"
#include "pdf/imagestate.h"
#include "pdf/outlinestate.h"
#include "pdf/pdfcomponent.h"
#include "pdf/renderstate.h"
#include "pdf/textstate.h"

#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pdfengine {

class SourcePool;

// Leaves an engine method with the given LastErrorCode and, when known, the reason in words for
// LastErrorText(); caught at the method boundary.
struct EngineError
{
    int code;
    QString text; // the reason in words, when there is more to say than the code
};

[[noreturn]] inline void fail(int code, const QString& text = {})
{
    throw EngineError{code, text};
}

// The general description of an error code, used when a failure knows nothing more specific.
QString describeErrorCode(int code);

// The reason a library exception gives, without the file name the caller already shows: the
// message, then the object and offset it concerns ("unable to find trailer (offset 1289)").
QString describeLibraryError(const std::exception& error);

// A document's source file changed or vanished after it was loaded, so its pages cannot be read.
QString describeChangedSource();

// Why `path` cannot be opened for reading: missing, a folder, a pipe or device, no permission.
QString describeUnreadableFile(const QString& path);

// Takes the parse AnalyseFile kept of `path` when it may serve a load with `password` (see
// PdfComponent::keepParsesForLoading); false when there is none or it may not.
bool takeKeptParse(AnalysisState& state, const QString& path, const QString& password, OpenedPdf& opened);

// Text of a QString as qpdf takes it (UTF-8 for text strings, passwords, file names).
inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace pdfengine

struct PdfComponent::Impl
{
    int lastError = 0;
    QString lastErrorText; // the reason of the last failure, empty after a success
    int nextHandle = 1;
    int newHandle() { return nextHandle++; }

    std::map<int, pdfengine::Document> documents;
    int selectedDocument = 0;
    // The files loaded documents are read from; few stay open however many are loaded.
    std::shared_ptr<pdfengine::SourcePool> sourcePool;
    // The pool, made when first needed.
    const std::shared_ptr<pdfengine::SourcePool>& pool();
    QString advancePassword;
    // Told how far SaveToFile has written; false stops the save.
    std::function<bool(int)> saveProgress;

    pdfengine::AnalysisState analyses;
    pdfengine::RenderState render;
    pdfengine::ImageState images;
    pdfengine::TextState text;
    pdfengine::CaptureState captures;
    pdfengine::OutlineState outlines;

    // The selected document, or EngineError 3.
    pdfengine::Document& selected();
    // The selected document's selected page, or EngineError 3.
    QPDFPageObjectHelper selectedPage();
    // The document with this handle, or EngineError 3.
    pdfengine::Document& document(int handle);

    // Runs one method body: success sets LastErrorCode 0 and clears the reason; EngineError sets its
    // code and reason; anything else the libraries throw is turned into a failure (code 7 for memory
    // running out, 2 for damaged data, 3 otherwise) keeping the library's message, and `failure` is
    // returned.
    template <typename Result, typename Body> Result guard(Result failure, Body&& body);
};

#include "pdf/guard_p.h"
