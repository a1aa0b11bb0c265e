#pragma once

#include <QString>

#include <array>
#include <map>

namespace pdfengine {

// The facts AnalyseFile recorded about one file, by GetAnalysisInfo item (1..10). The file itself
// is closed once they are read.
struct Analysis
{
    std::array<QString, 11> items;
};

struct AnalysisState
{
    std::map<int, Analysis> analyses;
};

} // namespace pdfengine
