#pragma once

// Passwords as the PDF standard wants them: AES-256 (R5/R6) files take their passwords as UTF-8
// prepared with SASLprep (RFC 4013), older handlers (RC4, AES-128) as PDFDocEncoding bytes.

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace pdfengine {

// SASLprep of `password` for use as a query (unassigned code points are let through): characters
// commonly mapped to nothing are removed, non-ASCII spaces become spaces, then NFKC (Unicode 3.2).
// Empty when the result holds a prohibited character or breaks the bidirectional rule.
std::optional<QString> saslPrep(const QString& password);

// The bytes an AES-256 file is encrypted with for `password`: its SASLprep form in UTF-8, or the
// password's own UTF-8 when SASLprep rejects it (better a file that opens with what was typed than
// no encryption at all).
std::string aes256PasswordBytes(const QString& password);

// The bytes an RC4 or AES-128 file is encrypted with for `password`: PDFDocEncoding when every
// character has a code there, else UTF-8.
std::string legacyPasswordBytes(const QString& password);

// The byte strings to try, in order, when opening a file with `password`: the UTF-8 as typed,
// the SASLprep form (for AES-256 files) and the PDFDocEncoding form (for older handlers), each
// once.
std::vector<std::string> passwordCandidates(const QString& password);

} // namespace pdfengine
