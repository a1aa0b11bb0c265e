#pragma once

namespace pdfengine {

struct CaptureState
{
};

} // namespace pdfengine
