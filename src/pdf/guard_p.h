/*
 * Runs an engine method's body and turns any exception it throws into an error code and text in
 * lastError and lastErrorText, returning the given failure value instead. On success both are
 * reset to no error.
 */
#pragma once

// The boundary of every engine method: no exception leaves it.

#include <new>
#include <stdexcept>

template <typename Result, typename Body> Result PdfComponent::Impl::guard(Result failure, Body&& body)
{
    lastErrorText.clear();
    try {
        Result result = body();
        lastError = PdfErrorCode::None;
        lastErrorText.clear();
        return result;
    } catch (const pdfengine::EngineError& error) {
        lastError = error.code;
        lastErrorText = error.text.isEmpty() ? pdfengine::describeErrorCode(error.code) : error.text;
    } catch (const std::bad_alloc&) {
        lastError = PdfErrorCode::OutOfMemory;
        lastErrorText = pdfengine::describeErrorCode(PdfErrorCode::OutOfMemory);
    } catch (const std::exception& error) {
        // Any other standard exception counts as unreadable input (NotPdf).
        lastError = PdfErrorCode::NotPdf;
        lastErrorText = pdfengine::describeLibraryError(error);
    } catch (...) {
        lastError = PdfErrorCode::BadArgument;
        lastErrorText = pdfengine::describeErrorCode(PdfErrorCode::BadArgument);
    }
    return failure;
}
