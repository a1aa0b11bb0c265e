#pragma once

// Documents whose page tree is missing or leads to no page, while the page objects themselves are
// still in the file (a damaged or half-written catalog). A repairing reader shows those pages, and
// that is what a person merging such a file wants.

#include <qpdf/QPDF.hh>

namespace pdfengine {

// When `pdf` has no page through its page tree, gathers every page object of the file in the order
// they appear in it under a new page tree. Returns the number of pages recovered, 0 when the tree
// was usable or no page object exists.
int recoverPageTree(QPDF& pdf);

} // namespace pdfengine
