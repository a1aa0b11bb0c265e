#pragma once

// How a document is encrypted when it is written.

#include "pdf/document.h"

#include <qpdf/QPDFWriter.hh>

namespace pdfengine {

// Sets up `writer` to write `document` with the encryption its EncryptionChoice asks for.
void configureEncryption(QPDFWriter& writer, const Document& document);

} // namespace pdfengine
