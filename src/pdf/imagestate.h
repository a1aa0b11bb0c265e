#pragma once

#include "pdf/imagedecoder.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <memory>

namespace pdfengine {

// An image added to the instance. Its samples are kept once; each document it is drawn into gets
// its own image XObject on first use, sharing the sample buffers.
struct LoadedImage
{
    DecodedImage picture;
    struct Placed
    {
        std::weak_ptr<QPDF> pdf; // the document object the XObject belongs to
        QPDFObjectHandle xobject;
    };
    std::map<int, Placed> perDocument; // by document handle
};

struct ImageState
{
    std::map<int, LoadedImage> images;
    int selected = 0;
    bool compress = false; // CompressImages: samples of images added later are Flate-compressed
};

} // namespace pdfengine
