#pragma once

// Changing a document's page list in one step. qpdf 11.3 stores an array as a map that it rebuilds whenever an
// item is taken out, so taking pages off one at a time costs the square of the page count: minutes for a long
// document. These rebuild the list once instead.

#include <qpdf/QPDF.hh>

#include <vector>

namespace pdfengine {

// Turns the page tree into one flat list with every inherited attribute moved onto its pages, as qpdf does before
// it changes the list; a no-op once done.
void flattenPageTree(QPDF& pdf);

// Makes `pages` (page objects of `pdf`, each once) the document's whole page list, in that order.
void setPageList(QPDF& pdf, const std::vector<QPDFObjectHandle>& pages);

// Takes the pages at positions first..last - 1 (from 0) off the document's page list.
void removePageRange(QPDF& pdf, size_t first, size_t last);

} // namespace pdfengine
