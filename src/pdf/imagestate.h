#pragma once

namespace pdfengine {

struct ImageState
{
};

} // namespace pdfengine
