#pragma once

// How a document is encrypted when it is written, and which password opens a loaded one.

#include "pdf/document.h"

#include <qpdf/QPDFWriter.hh>

#include <QString>

namespace pdfengine {

// Sets up `writer` to write `document` with the encryption its EncryptionChoice asks for.
void configureEncryption(QPDFWriter& writer, const Document& document);

// Whether `password` opens the encrypted file `pdf` was loaded from, and as what. Works on the
// loaded encryption dictionary and /ID alone, so the file may have gone or changed since.
enum class PasswordMatch { None, User, Owner };
PasswordMatch matchPassword(QPDF& pdf, const QString& password);

} // namespace pdfengine
