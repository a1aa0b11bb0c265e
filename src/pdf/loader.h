#pragma once

// Opening PDF files for the engine: passwords, repair, warnings kept out of the terminal.

#include <qpdf/QPDF.hh>

#include <QString>

#include <memory>

namespace pdfengine {

class ReopeningFileSource;
class SourcePool;

// A QPDF object that never prints warnings; they stay collected in the object (getWarnings()).
std::shared_ptr<QPDF> makeQpdf();

// Opens `path` with `password` (user or owner password; empty for none). Throws EngineError with
// code 1 (missing or unreadable), 2 (not a PDF, damaged beyond repair), 8 (certificate security) or
// 404 (wrong password), with the reason in words. A file whose page tree leads to no page but
// which holds page objects gets a new page tree (recoverPageTree); `recoveredPages` then tells how
// many pages were found that way. The file stays open as long as the QPDF object: for short-lived
// documents.
std::shared_ptr<QPDF> openPdf(const QString& path, const QString& password, int* recoveredPages = nullptr);

struct OpenedPdf
{
    std::shared_ptr<QPDF> pdf;
    std::shared_ptr<ReopeningFileSource> source;
    int recoveredPages = 0;
};

// As above, for documents that stay loaded: the file is read through `pool`, which holds only a
// few descriptors open however many documents are loaded.
OpenedPdf openPdf(const QString& path, const QString& password, const std::shared_ptr<SourcePool>& pool);

} // namespace pdfengine
