#pragma once

#include <QString>

#include <map>
#include <memory>

namespace poppler {
class document;
}

namespace pdfengine {

// A file opened for rendering (DAOpenFileReadOnly). The poppler document is released through a
// deleter defined in render.cpp, so that users of this header need no poppler headers.
struct RenderFile
{
    struct Release
    {
        void operator()(poppler::document* document) const;
    };
    std::unique_ptr<poppler::document, Release> document;
    int pageCount = 0;
    QString path; // for looking at a page's content with qpdf before poppler draws it
    QString password;
};

struct RenderState
{
    std::map<int, RenderFile> files;
};

} // namespace pdfengine
