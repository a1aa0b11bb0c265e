/*
 * Page geometry and drawing helpers. visibleArea works out the rectangle a reader shows and the
 * page rotation. visibleToUserSpace turns these into a matrix from view coordinates, measured from
 * the visible lower-left corner as the page appears, into user space. drawOnPage and destinationAt
 * use that matrix so added content and outline targets land where the reader sees them.
 * addPageResource gives the page its own resource dictionaries before adding a uniquely named
 * entry.
 */
#include "pdf/pagecanvas.h"

#include <qpdf/QUtil.hh>

#include <algorithm>
#include <cmath>

namespace pdfengine {

VisibleArea visibleArea(QPDFPageObjectHelper page)
{
    VisibleArea area;
    QPDFObjectHandle box = page.getCropBox(false, false);
    // This default applies only when the box read from the page is not a rectangle.
    QPDFObjectHandle::Rectangle r(0, 0, 612, 792);
    if (box.isRectangle()) {
        r = box.getArrayAsRectangle();
    }
    QPDFObjectHandle media = page.getMediaBox(false);
    if (media.isRectangle()) {
        // A reader shows the crop box clipped to the media box.
        auto m = media.getArrayAsRectangle();
        double mllx = std::min(m.llx, m.urx), murx = std::max(m.llx, m.urx);
        double mlly = std::min(m.lly, m.ury), mury = std::max(m.lly, m.ury);
        double cllx = std::min(r.llx, r.urx), curx = std::max(r.llx, r.urx);
        double clly = std::min(r.lly, r.ury), cury = std::max(r.lly, r.ury);
        r = QPDFObjectHandle::Rectangle(std::max(cllx, mllx), std::max(clly, mlly), std::min(curx, murx),
                                        std::min(cury, mury));
        // If the crop box and media box do not overlap, the whole media box is shown instead.
        if (r.urx <= r.llx || r.ury <= r.lly) {
            r = QPDFObjectHandle::Rectangle(mllx, mlly, murx, mury);
        }
    }
    area.llx = std::min(r.llx, r.urx);
    area.urx = std::max(r.llx, r.urx);
    area.lly = std::min(r.lly, r.ury);
    area.ury = std::max(r.lly, r.ury);

    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (rotate.isNumber()) {
        // Example: -90 rounds to -90, becomes 270 after the correction below, and 100 is rounded
        // down to 90.
        long long degrees = static_cast<long long>(std::llround(rotate.getNumericValue()));
        degrees %= 360;
        if (degrees < 0) {
            degrees += 360;
        }
        // Only multiples of 90 are valid; readers round others down.
        area.rotation = static_cast<int>(degrees - degrees % 90);
    }
    return area;
}

QPDFMatrix visibleToUserSpace(const VisibleArea& a)
{
    // With QPDFMatrix(a,b,c,d,e,f), x' = a·x + c·y + e and y' = b·x + d·y + f. For rotation 90,
    // view point (0, 10) goes to (urx - 10, lly).
    switch (a.rotation) {
    case 90:
        return QPDFMatrix(0, 1, -1, 0, a.urx, a.lly);
    case 180:
        return QPDFMatrix(-1, 0, 0, -1, a.urx, a.ury);
    case 270:
        return QPDFMatrix(0, -1, 1, 0, a.llx, a.ury);
    default:
        return QPDFMatrix(1, 0, 0, 1, a.llx, a.lly);
    }
}

std::string addPageResource(QPDFPageObjectHelper page, const std::string& category, QPDFObjectHandle object,
                            const std::string& prefix)
{
    QPDFObjectHandle pageObject = page.getObjectHandle();
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        pageObject.replaceKey("/Resources", resources);
    } else if (!pageObject.hasKey("/Resources")) {
        // Inherited: give the page its own copy before changing it.
        resources = resources.shallowCopy();
        pageObject.replaceKey("/Resources", resources);
    }
    QPDFObjectHandle group = resources.getKey(category);
    if (!group.isDictionary()) {
        group = QPDFObjectHandle::newDictionary();
        resources.replaceKey(category, group);
    } else if (group.isIndirect()) {
        // A shared dictionary may belong to other pages too; this page gets its own.
        group = group.shallowCopy();
        resources.replaceKey(category, group);
    }
    int suffix = 0;
    std::string name = resources.getUniqueResourceName(prefix, suffix);
    group.replaceKey(name, object);
    return name;
}

void drawOnPage(Document& document, QPDFPageObjectHelper page, const std::string& content)
{
    QPDF& pdf = *document.pdf;
    QPDFObjectHandle pageObject = page.getObjectHandle();
    // The first drawing on a page wraps its existing content in q ... Q, so graphics state left
    // set by that content cannot shift what is added. wrappedPages makes this happen only once per
    // page.
    if (document.wrappedPages.insert(pageObject.getObjGen()).second) {
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
        page.addPageContents(QPDFObjectHandle::newStream(&pdf, "\nQ\n"), false);
    }
    std::string stream = "q\n" + visibleToUserSpace(visibleArea(page)).unparse() + " cm\n" + content + "\nQ\n";
    page.addPageContents(QPDFObjectHandle::newStream(&pdf, stream), false);
}

std::string pdfNumber(double value)
{
    if (!std::isfinite(value)) {
        return "0";
    }
    // Four decimals at most, and a rounded negative zero is written as plain 0.
    std::string text = QUtil::double_to_string(value, 4, true);
    if (text == "-0") {
        text = "0";
    }
    return text;
}

// [page /XYZ left top null] putting visible height `position` at the top of the window. On a page
// turned by 90 or 270 degrees the window's vertical runs along user-space x, so both coordinates are
// given there; otherwise left stays null and the reader keeps its horizontal scroll.
QPDFObjectHandle destinationAt(QPDFPageObjectHelper page, double position)
{
    const VisibleArea area = visibleArea(page);
    double x = 0;
    double y = 0;
    visibleToUserSpace(area).transform(0, position, x, y);
    QPDFObjectHandle destination = QPDFObjectHandle::newArray();
    destination.appendItem(page.getObjectHandle());
    destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
    // Example: an unrotated page with visible lower-left (0, 0) and position 700 gives [page /XYZ
    // null 700 null].
    if (area.rotation % 180 == 0) {
        destination.appendItem(QPDFObjectHandle::newNull());
        destination.appendItem(QPDFObjectHandle::newReal(y, 2, true));
    } else {
        destination.appendItem(QPDFObjectHandle::newReal(x, 2, true));
        destination.appendItem(QPDFObjectHandle::newReal(y, 2, true));
    }
    destination.appendItem(QPDFObjectHandle::newNull());
    return destination;
}

} // namespace pdfengine
