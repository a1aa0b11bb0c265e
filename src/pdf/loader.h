#pragma once

// Opening PDF files for the engine: passwords, repair, warnings kept out of the terminal.

#include <qpdf/QPDF.hh>

#include <QString>

#include <memory>

namespace pdfengine {

// A QPDF object that never prints warnings.
std::shared_ptr<QPDF> makeQpdf();

// Opens `path` with `password` (user or owner password; empty for none). Throws EngineError with
// code 1 (missing or unreadable), 2 (not a PDF, damaged beyond repair) or 404 (wrong password).
std::shared_ptr<QPDF> openPdf(const QString& path, const QString& password);

} // namespace pdfengine
