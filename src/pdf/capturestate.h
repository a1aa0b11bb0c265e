#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <memory>

namespace pdfengine {

// A page taken out of its document as a form XObject, drawn in the upright coordinates a reader saw.
struct CapturedPage
{
    // Owner of `form`. Not kept alive: a capture is drawn while its document is loaded.
    std::weak_ptr<QPDF> pdf;
    QPDFObjectHandle form; // spans 0..width x 0..height
    double width = 0;
    double height = 0;
};

struct CaptureState
{
    std::map<int, CapturedPage> captures;
};

} // namespace pdfengine
