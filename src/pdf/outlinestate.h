#pragma once

#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <set>
#include <utility>

namespace pdfengine {

struct OutlineItem
{
    int document = 0;
    QPDFObjectHandle object; // the indirect outline item dictionary
};

struct OutlineState
{
    std::map<int, OutlineItem> items;
    // Documents whose outline tree has been checked (chains repaired, /Count recomputed), so that
    // adding items can keep the counts right incrementally.
    std::set<int> preparedDocuments;
    // Items closed while they had no children: /Count cannot say so until they get some.
    std::set<std::pair<int, QPDFObjGen>> closedEmpty;
};

} // namespace pdfengine
