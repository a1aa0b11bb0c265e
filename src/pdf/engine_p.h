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

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pdfengine {

class SourcePool;

// Leaves an engine method with the given LastErrorCode; caught at the method boundary.
struct EngineError
{
    int code;
    QString text; // the reason in words, when there is more to say than the code
};

[[noreturn]] inline void fail(int code, const QString& text = {})
{
    throw EngineError{code, text};
}

// Text of a QString as qpdf takes it (UTF-8 for text strings, passwords, file names).
inline std::string utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace pdfengine

struct PdfComponent::Impl
{
    int lastError = 0;
    QString lastErrorText;
    int nextHandle = 1;
    int newHandle() { return nextHandle++; }

    std::map<int, pdfengine::Document> documents;
    int selectedDocument = 0;
    // The files loaded documents are read from; few stay open however many are loaded.
    std::shared_ptr<pdfengine::SourcePool> sourcePool;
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

    // Runs one method body: success sets LastErrorCode 0; EngineError sets its code; anything else
    // the libraries throw is turned into a failure (code 2 for damaged data, 3 otherwise) and
    // `failure` is returned.
    template <typename Result, typename Body> Result guard(Result failure, Body&& body);
};

#include "pdf/guard_p.h"
