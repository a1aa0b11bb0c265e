#pragma once

#include "pdf/loader.h"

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

// A file AnalyseFile parsed, kept for the LoadFromFile of the same path that is expected to follow.
struct KeptParse
{
    OpenedPdf opened;
    bool encrypted = false;
    QString password; // what opened it, when it is encrypted
};

struct AnalysisState
{
    std::map<int, Analysis> analyses;
    bool keepParses = false;
    std::map<QString, KeptParse> kept; // by the path as given
};

} // namespace pdfengine
