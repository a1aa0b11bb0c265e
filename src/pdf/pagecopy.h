#pragma once

// Copying pages between documents (and within one) so that what belongs to a page comes along and
// keeps working: annotations and links, form fields (one form per document, clashing names made
// unique), resources shared rather than duplicated.

#include "pdf/document.h"

#include <QString>

#include <vector>

namespace pdfengine {

// The pages a range text names, in the order it lists them: elements separated by commas, blanks
// ignored; "A"; "A-B" (down from A when B < A); "-B" (B-th page from the end); "A--B" (from A to the
// B-th page from the end). Spans chain from the page named last ("3-5-7" is 3 to 7). Pages outside
// 1..pageCount are left out; a page may appear more than once. An empty text names page 1.
std::vector<int> parsePageRanges(const QString& text, int pageCount);

// Appends pages `pages` (1-based numbers of `from`) at the end of `to`; `from` may be `to`.
void appendPages(Document& to, Document& from, const std::vector<int>& pages);

// Makes every link of the document lead to a page that is in it, or nowhere: links copied from
// other documents are pointed at the copies of their targets, links whose target is not in the
// document are disabled. Run before writing.
void settleLinks(Document& document);

// A named destination of `document` (a name in the catalog's /Dests, or a string in its name tree) as the
// explicit destination it stands for; null when there is none.
QPDFObjectHandle resolveDestinationName(Document& document, QPDFObjectHandle name);

// The document's form helper, made once and kept while the pages stay.
QPDFAcroFormDocumentHelper& formsOf(Document& document);

} // namespace pdfengine
