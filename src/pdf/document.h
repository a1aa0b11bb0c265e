#pragma once

#include "pdf/pdfcomponent.h"

#include <qpdf/PDFVersion.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pdfengine {

class ReopeningFileSource;

// The size of a page nothing else gives a size to: A4 portrait, in points.
inline constexpr double kDefaultPageWidth = PdfComponent::DefaultPageWidth;
inline constexpr double kDefaultPageHeight = PdfComponent::DefaultPageHeight;

// A page of some loaded document: the document's QPDF (by its unique id) and the page object.
using SourcePage = std::pair<unsigned long long, QPDFObjGen>;

// Where a link annotation copied from another document leads: a page of that document and the
// rest of the destination array (/XYZ left top zoom, /Fit, ...). The page is looked up among the
// copies each time the document is saved, so the link works whenever its target is in the output,
// whichever was copied first.
struct CopiedLink
{
    SourcePage target;
    std::vector<QPDFObjectHandle> view; // direct objects only
    bool viaAction = false;             // /A << /S /GoTo /D ... >> rather than /Dest
};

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

// The form fields one document took from another: which of its own fields stands for each field of
// the source (by the source's object), and the source pages taken so far.
struct FormCopy
{
    std::map<QPDFObjGen, QPDFObjectHandle> fieldFor;
    std::set<QPDFObjGen> pagesTaken;
};

struct DocumentMark;

// One loaded or new document of an instance.
struct Document
{
    std::shared_ptr<QPDF> pdf;
    int selectedPage = 0; // 1-based; 0 while the document has no pages

    // After pages first..last (from 1) left the document, `remaining` pages being left: the selection stays on
    // its page, or moves to the page that took the place of a removed selected page.
    void followRemovedPages(int first, int last, int remaining)
    {
        if (selectedPage > last)
            selectedPage -= last - first + 1;
        else if (selectedPage >= first)
            selectedPage = std::min(first, remaining);
    }
    QString sourcePath; // empty for a new document
    EncryptionChoice encryption;
    // Pages whose original content was already wrapped in q/Q before something was drawn on them.
    std::set<QPDFObjGen> wrappedPages;

    // The file a loaded document is read from (reopened on demand).
    std::shared_ptr<ReopeningFileSource> source;
    // Documents copied from whose streams get their data from the document itself rather than from its file:
    // kept until this one is saved, when that data is read (see appendPages()).
    std::map<unsigned long long, std::shared_ptr<QPDF>> copiedFrom;
    // The copies of each source page in this document, in the order they were made.
    std::map<SourcePage, std::vector<QPDFObjGen>> copiesOf;
    // Link annotations of copied pages, by annotation object.
    std::map<QPDFObjGen, CopiedLink> copiedLinks;
    // The fields taken from each source document (by its QPDF's unique id) into the current copy of its form.
    std::map<unsigned long long, FormCopy> formCopies;
    // Written at least as this version (the highest version of the documents copied in).
    PDFVersion minimumVersion{1, 3, 0};
    // The version of the file the document was loaded from, without extension level; read once, as qpdf
    // parses the version text afresh at every request and a merge asks at every turn.
    std::optional<PDFVersion> fileVersion;
    // Form and named-destination look-ups, made when first needed.
    std::shared_ptr<QPDFAcroFormDocumentHelper> forms;
    std::shared_ptr<QPDFNameTreeObjectHelper> destinationNames;
    bool destinationNamesLoaded = false;
    // What MarkDocument() remembered, for RevertToMark().
    std::shared_ptr<DocumentMark> mark;
};

} // namespace pdfengine
