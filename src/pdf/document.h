#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QString>

#include <memory>
#include <set>
#include <string>

namespace pdfengine {

// How SaveToFile encrypts a document.
struct EncryptionChoice
{
    enum class Mode {
        KeepSource, // as the file it was loaded from (none for a new document)
        None,       // Decrypt() was called
        Encrypt     // Encrypt() was called
    };
    Mode mode = Mode::KeepSource;
    std::string ownerPassword;
    std::string userPassword;
    int strength = 1; // 0 AES-128, 1 AES-256
    int permissions = 0;
};

// One loaded or new document of an instance.
struct Document
{
    std::shared_ptr<QPDF> pdf;
    int selectedPage = 0; // 1-based; 0 while the document has no pages
    QString sourcePath;   // empty for a new document
    EncryptionChoice encryption;
    // Pages whose original content was already wrapped in q/Q before something was drawn on them.
    std::set<QPDFObjGen> wrappedPages;
};

} // namespace pdfengine
