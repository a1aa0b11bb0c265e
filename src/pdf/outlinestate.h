#pragma once

namespace pdfengine {

struct OutlineState
{
};

} // namespace pdfengine
