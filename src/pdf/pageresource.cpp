#include "pdf/pageresource.h"

#include "pdf/pagecanvas.h"

namespace pdfengine {

std::string pageResourceFor(QPDFPageObjectHelper page, const std::string& category, QPDFObjectHandle object,
                            const std::string& prefix)
{
    // Only the page's own resources are searched: a name found in inherited ones could be shadowed
    // once addPageResource gives the page a dictionary of its own.
    QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
    if (resources.isDictionary() && object.isIndirect()) {
        QPDFObjectHandle group = resources.getKey(category);
        if (group.isDictionary() && !group.isIndirect()) {
            for (const auto& [name, value] : group.ditems()) {
                if (value.isIndirect() && value.getObjGen() == object.getObjGen()) {
                    return name;
                }
            }
        }
    }
    return addPageResource(page, category, object, prefix);
}

} // namespace pdfengine
