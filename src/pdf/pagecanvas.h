#pragma once

// Drawing on a page in the coordinates a reader sees: origin at the bottom-left corner of the
// visible area (crop box, else media box), after the page's /Rotate. Images, text and captured
// pages all go through here so that they land upright and in the same place.

#include "pdf/document.h"

#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <string>

namespace pdfengine {

struct VisibleArea
{
    double llx = 0, lly = 0, urx = 0, ury = 0; // crop box in user space, normalised
    int rotation = 0;                          // 0, 90, 180 or 270 (clockwise, as /Rotate)
    double width() const { return (rotation % 180 == 0) ? urx - llx : ury - lly; }
    double height() const { return (rotation % 180 == 0) ? ury - lly : urx - llx; }
};

VisibleArea visibleArea(QPDFPageObjectHelper page);

// Maps visible coordinates to the page's user space.
QPDFMatrix visibleToUserSpace(const VisibleArea& area);

// Puts `object` into the page's resources under `category` ("/XObject", "/Font", "/ExtGState")
// with a name that is free there, and returns the name (with its leading slash).
std::string addPageResource(QPDFPageObjectHelper page, const std::string& category, QPDFObjectHandle object,
                            const std::string& prefix);

// Appends `content`, written in visible coordinates, on top of the page. The page's own content is
// wrapped in q/Q the first time, so its graphics state cannot leak into what is drawn.
void drawOnPage(Document& document, QPDFPageObjectHelper page, const std::string& content);

// A destination [page /XYZ left top null] that shows visible height `position` of the page at the top of the
// window.
QPDFObjectHandle destinationAt(QPDFPageObjectHelper page, double position);

// A number as a content stream operand: fixed notation, no exponent, trailing zeros removed.
std::string pdfNumber(double value);

} // namespace pdfengine
