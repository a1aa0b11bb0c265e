#pragma once

// The boundary of every engine method: no exception leaves it.

#include <qpdf/QPDFExc.hh>

#include <new>
#include <stdexcept>

template <typename Result, typename Body> Result PdfComponent::Impl::guard(Result failure, Body&& body)
{
    lastErrorText.clear();
    try {
        Result result = body();
        lastError = PdfErrorCode::None;
        return result;
    } catch (const pdfengine::EngineError& error) {
        lastError = error.code;
        lastErrorText = error.text;
    } catch (const QPDFExc& error) {
        lastError = PdfErrorCode::NotPdf;
        lastErrorText = QString::fromStdString(error.what());
    } catch (const std::bad_alloc&) {
        lastError = PdfErrorCode::NotPdf;
    } catch (const std::exception& error) {
        lastError = PdfErrorCode::NotPdf;
        lastErrorText = QString::fromStdString(error.what());
    } catch (...) {
        lastError = PdfErrorCode::BadArgument;
    }
    return failure;
}
