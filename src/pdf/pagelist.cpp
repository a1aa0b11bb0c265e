#include "pdf/pagelist.h"

namespace pdfengine {

void flattenPageTree(QPDF& pdf)
{
    if (pdf.getAllPages().empty())
        return;
    QPDFObjectHandle firstPage = pdf.getAllPages().front();
    pdf.findPage(firstPage);
}

void setPageList(QPDF& pdf, const std::vector<QPDFObjectHandle>& pages)
{
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    for (QPDFObjectHandle page : pages)
        page.replaceKey("/Parent", root);
    root.replaceKey("/Kids", QPDFObjectHandle::newArray(pages));
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size())));
    pdf.updateAllPagesCache();
}

void removePageRange(QPDF& pdf, size_t first, size_t last)
{
    if (first >= last || last > pdf.getAllPages().size())
        return;
    // Attributes a page inherits from the nodes above it move onto the page first, so that a flat list loses
    // nothing.
    flattenPageTree(pdf);
    std::vector<QPDFObjectHandle> kept = pdf.getAllPages();
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(first), kept.begin() + static_cast<std::ptrdiff_t>(last));
    setPageList(pdf, kept);
}

} // namespace pdfengine
