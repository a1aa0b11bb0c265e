#pragma once

namespace pdfengine {

struct RenderState
{
};

} // namespace pdfengine
