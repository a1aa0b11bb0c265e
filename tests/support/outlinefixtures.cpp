/*
 * Builds PDFs with document outlines and reads outlines back as text. writeOutlinedPdf writes
 * numbered pages to a side file and reopens it with qpdf. It links one outline item per
 * OutlineSpec, taking the specs as a pre-order list with depths, then fixes every /Count in one
 * recursive pass. It adds a name tree or a /Dests dictionary only when a spec used one.
 * outlineSummary walks the outline depth first and renders each item through targetOf and
 * pageNumberOf, so tests compare the tree as a list of strings.
 */
#include "support/outlinefixtures.h"

#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <cmath>
#include <functional>
#include <set>

namespace testsupport {

bool writeOutlinedPdf(const QString& path, int count, const QList<OutlineSpec>& outline, const QString& label)
{
    const QString plain = path + QStringLiteral(".plain.pdf");
    if (!writeNumberedPdf(plain, count, label)) {
        return false;
    }
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(plain).constData());
        const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
        QPDFObjectHandle names = QPDFObjectHandle::newArray();
        QPDFObjectHandle dests = QPDFObjectHandle::newDictionary();
        // parents[d] is the node a spec at depth d attaches to. After each item the list is cut to
        // depth + 1 and the item appended. So the next spec one level deeper becomes its child,
        // while a shallower spec goes back to an older parent.
        QList<QPDFObjectHandle> parents{root};
        QList<int> counts{0};
        int named = 0;
        for (const OutlineSpec& spec : outline) {
            QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(spec.title.toStdString()));
            // A page outside 1..count throws from at() and ends in the catch below with false.
            QPDFObjectHandle page = pages.at(static_cast<size_t>(spec.page - 1));
            // [page /XYZ 0 700 null] leaves the zoom unchanged; outlineSummary reads it back as
            // "page n at 700".
            QPDFObjectHandle explicitDest =
                QPDFObjectHandle::newArray({page, QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newInteger(0),
                                            QPDFObjectHandle::newInteger(700), QPDFObjectHandle::newNull()});
            // The counter advances for every spec whatever its kind, so names follow spec
            // positions. The third spec is dest3 even when the first two use no name.
            const std::string name = "dest" + std::to_string(++named);
            switch (spec.kind) {
            case OutlineSpec::Kind::Dest:
                item.replaceKey("/Dest", explicitDest);
                break;
            case OutlineSpec::Kind::GoTo:
                item.replaceKey("/A", QPDFObjectHandle::parse("<< /S /GoTo >>"));
                item.getKey("/A").replaceKey("/D",
                                             QPDFObjectHandle::newArray({page, QPDFObjectHandle::newName("/Fit")}));
                break;
            case OutlineSpec::Kind::NamedTree:
                names.appendItem(QPDFObjectHandle::newString(name));
                // The name tree is a single node whose /Names array holds string and destination
                // pairs in spec order.
                names.appendItem(pdf.makeIndirectObject(explicitDest));
                item.replaceKey("/Dest", QPDFObjectHandle::newString(name));
                break;
            case OutlineSpec::Kind::NamedDests:
                // Named destinations of this kind live in the catalog's /Dests dictionary and are
                // referenced by name, not by string.
                dests.replaceKey("/" + name, explicitDest);
                item.replaceKey("/Dest", QPDFObjectHandle::newName("/" + name));
                break;
            case OutlineSpec::Kind::Uri:
                item.replaceKey("/A", QPDFObjectHandle::parse("<< /S /URI >>"));
                item.getKey("/A").replaceKey(
                    "/URI", QPDFObjectHandle::newString("https://example.org/" + spec.title.toStdString()));
                break;
            case OutlineSpec::Kind::None:
                break;
            }
            if (spec.redBold) {
                item.replaceKey("/C", QPDFObjectHandle::parse("[1 0 0]"));
                // /F 2 is the bold bit of the outline item flags.
                item.replaceKey("/F", QPDFObjectHandle::newInteger(2));
            }
            if (spec.closed) {
                item.replaceKey("/Count", QPDFObjectHandle::newInteger(-1)); // made right below when it has children
            }
            parents.resize(spec.depth + 1);
            counts.resize(spec.depth + 1);
            QPDFObjectHandle parent = parents.at(spec.depth);
            item.replaceKey("/Parent", parent);
            // Each item is appended as the parent's new /Last, linked both ways with /Prev and
            // /Next. The first child also becomes /First.
            QPDFObjectHandle last = parent.getKey("/Last");
            if (last.isDictionary()) {
                last.replaceKey("/Next", item);
                item.replaceKey("/Prev", last);
            } else {
                parent.replaceKey("/First", item);
            }
            parent.replaceKey("/Last", item);
            ++counts[spec.depth];
            parents.append(item);
            counts.append(0);
        }
        // Counts: every item's direct children, negative when it is closed (enough for these small trees).
        std::function<long long(QPDFObjectHandle, bool)> recount = [&](QPDFObjectHandle node, bool isRoot) {
            long long visible = 0;
            for (QPDFObjectHandle child = node.getKey("/First"); child.isDictionary(); child = child.getKey("/Next")) {
                // Openness is read before recursing. The recursion keeps the sign for a child with
                // children, and drops the key of a leaf whose below is 0 anyway.
                const bool open = !(child.getKey("/Count").isInteger() && child.getKey("/Count").getIntValue() < 0);
                const long long below = recount(child, false);
                visible += 1 + (open ? below : 0);
            }
            const bool open = isRoot || !(node.getKey("/Count").isInteger() && node.getKey("/Count").getIntValue() < 0);
            // Leaves lose /Count entirely, including the -1 placeholder. The root always gets one,
            // 0 for an empty outline.
            if (visible > 0 || isRoot) {
                node.replaceKey("/Count", QPDFObjectHandle::newInteger(open ? visible : -visible));
            } else {
                node.removeKey("/Count");
            }
            return visible;
        };
        recount(root, true);
        pdf.getRoot().replaceKey("/Outlines", root);
        if (names.getArrayNItems() > 0) {
            QPDFObjectHandle tree = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            tree.replaceKey("/Names", names);
            QPDFObjectHandle nameDict = QPDFObjectHandle::newDictionary();
            nameDict.replaceKey("/Dests", tree);
            pdf.getRoot().replaceKey("/Names", nameDict);
        }
        if (!dests.getKeys().empty()) {
            pdf.getRoot().replaceKey("/Dests", pdf.makeIndirectObject(dests));
        }
        writeQpdf(pdf, path, [](QPDFWriter& writer) { writer.setStaticID(true); });
    } catch (...) {
        QFile::remove(plain);
        return false;
    }
    QFile::remove(plain);
    return true;
}

namespace {

// Returns the page's 1-based position, matched by object identity, or 0 when it is not a page of
// this document.
int pageNumberOf(QPDF& pdf, QPDFObjectHandle page)
{
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].getObjGen() == page.getObjGen()) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

QString targetOf(QPDF& pdf, QPDFObjectHandle item)
{
    // /Dest wins over /A when both are present.
    QPDFObjectHandle dest = item.getKey("/Dest");
    QPDFObjectHandle action = item.getKey("/A");
    if (dest.isNull() && action.isDictionary()) {
        // A URI action yields "uri " plus the address. Any other action falls back to its /D
        // entry.
        if (action.getKey("/S").isNameAndEquals("/URI")) {
            return QStringLiteral("uri ") + QString::fromStdString(action.getKey("/URI").getUTF8Value());
        }
        dest = action.getKey("/D");
    }
    // Only array destinations are resolved. A named /Dest, string or name, is not looked up and
    // reads as "none", as does an item with neither key.
    if (!dest.isArray() || dest.getArrayNItems() < 1) {
        return QStringLiteral("none");
    }
    QString text = QStringLiteral("page %1").arg(pageNumberOf(pdf, dest.getArrayItem(0)));
    // An XYZ destination adds its top coordinate, rounded, as in "page 2 at 700"; /Fit and other
    // kinds give just "page 2".
    if (dest.getArrayNItems() >= 4 && dest.getArrayItem(1).isNameAndEquals("/XYZ") && dest.getArrayItem(3).isNumber()) {
        text += QStringLiteral(" at %1").arg(std::lround(dest.getArrayItem(3).getNumericValue()));
    }
    return text;
}

} // namespace

QStringList outlineSummary(QPDF& pdf)
{
    QStringList lines;
    // Each item is visited at most once. A /Next chain or child that leads back to a seen object
    // ends that loop, so a cyclic outline cannot recurse forever.
    std::set<QPDFObjGen> seen;
    std::function<void(QPDFObjectHandle, int)> walk = [&](QPDFObjectHandle node, int depth) {
        for (QPDFObjectHandle item = node.getKey("/First"); item.isDictionary() && seen.insert(item.getObjGen()).second;
             item = item.getKey("/Next")) {
            // Indents two spaces per level, e.g. "  Intro -> page 1 at 700 closed red bold" for a
            // closed red bold item at depth 1.
            QString line = QString(depth * 2, u' ') + QString::fromStdString(item.getKey("/Title").getUTF8Value()) +
                           QStringLiteral(" -> ") + targetOf(pdf, item);
            if (item.getKey("/Count").isInteger() && item.getKey("/Count").getIntValue() < 0) {
                line += QStringLiteral(" closed");
            }
            if (item.getKey("/C").isArray() && item.getKey("/F").isInteger()) {
                QPDFObjectHandle c = item.getKey("/C");
                // Only the first two colour components and an /F of exactly 2 are checked.
                if (c.getArrayItem(0).getNumericValue() == 1 && c.getArrayItem(1).getNumericValue() == 0 &&
                    item.getKey("/F").getIntValue() == 2) {
                    line += QStringLiteral(" red bold");
                }
            }
            lines.append(line);
            walk(item, depth + 1);
        }
    };
    // A document without an /Outlines dictionary gives an empty list.
    QPDFObjectHandle root = pdf.getRoot().getKey("/Outlines");
    if (root.isDictionary()) {
        walk(root, 0);
    }
    return lines;
}

} // namespace testsupport
