#pragma once

namespace pdfengine {

struct TextState
{
};

} // namespace pdfengine
