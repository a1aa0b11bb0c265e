#pragma once

namespace pdfengine {

struct AnalysisState
{
};

} // namespace pdfengine
