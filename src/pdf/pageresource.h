#pragma once

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <string>

namespace pdfengine {

// The name under which the page's resources already hold the indirect `object` in `category`, or a
// new name for it (see addPageResource). Drawing the same font or form many times on one page then
// adds one resource, not one per drawing.
std::string pageResourceFor(QPDFPageObjectHelper page, const std::string& category, QPDFObjectHandle object,
                            const std::string& prefix);

} // namespace pdfengine
