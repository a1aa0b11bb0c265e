/*
 * Builds test PDFs with internal links or a filled text field on top of the numbered pages from
 * writeNumberedPdf, and reads back where links lead, which form fields a file has, and whether
 * annotations are shared between pages. Each writer first writes a plain numbered file at path +
 * ".plain.pdf", reopens it with qpdf, adds annotations and catalog entries, writes the result with
 * a static ID and then deletes the plain file, whether the qpdf stage succeeded or threw. The
 * readers open files with warnings suppressed and turn any exception into an empty result, or into
 * "shared" for annotationsShared. linkTargets resolves the same four target forms that
 * writeLinkedPdf produces.
 */
#include "support/pagefixtures.h"

#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <algorithm>
#include <map>
#include <set>

namespace testsupport {

namespace {

// Makes an indirect Link annotation that is 180 wide and 20 high, with its bottom edge at y and /P
// pointing back at the page it will sit on; for example, y = 700 gives the rectangle [20 700 200
// 720].
QPDFObjectHandle linkAnnotation(QPDF& pdf, QPDFObjectHandle page, double y)
{
    QPDFObjectHandle link = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 1] >>");
    link.replaceKey("/Rect", QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(20, y, 200, y + 20)));
    link.replaceKey("/P", page);
    return pdf.makeIndirectObject(link);
}

// Creates a fresh /Annots array when the page has none, or when its value is not an array, and
// then appends the annotation, so earlier annotations keep their order.
void appendAnnotation(QPDFObjectHandle page, QPDFObjectHandle annotation)
{
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) {
        annots = QPDFObjectHandle::newArray();
        page.replaceKey("/Annots", annots);
    }
    annots.appendItem(annotation);
}

// A static ID keeps the trailer /ID the same from run to run for the same content.
void writeWithStaticId(QPDF& pdf, const QString& path)
{
    writeQpdf(pdf, path, [](QPDFWriter& writer) { writer.setStaticID(true); });
}

} // namespace

// pages.at throws std::out_of_range when fromPage or toPage lies outside 1..count; the catch below
// turns that into false.
bool writeLinkedPdf(const QString& path, int count, const QList<LinkSpec>& links, const QString& label)
{
    const QString plain = path + QStringLiteral(".plain.pdf");
    if (!writeNumberedPdf(plain, count, label)) {
        return false;
    }
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(plain).constData());
        const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        QPDFObjectHandle nameArray = QPDFObjectHandle::newArray();
        QPDFObjectHandle destsDict = QPDFObjectHandle::newDictionary();
        std::map<int, int> perPage;
        int named = 0;
        for (const LinkSpec& spec : links) {
            QPDFObjectHandle from = pages.at(static_cast<size_t>(spec.fromPage - 1));
            QPDFObjectHandle to = pages.at(static_cast<size_t>(spec.toPage - 1));
            // perPage counts the links already placed on the source page, so each new link sits 30
            // units lower than the last: the first is at 700, the second at 670 and the third at
            // 640.
            QPDFObjectHandle link = linkAnnotation(pdf, from, 700 - 30 * perPage[spec.fromPage]++);
            // An explicit /XYZ destination with left 0, top 800 and unchanged zoom; the Dest,
            // NamedTree and NamedDests kinds all point at this array.
            QPDFObjectHandle explicitDest =
                QPDFObjectHandle::newArray({to, QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newInteger(0),
                                            QPDFObjectHandle::newInteger(800), QPDFObjectHandle::newNull()});
            switch (spec.kind) {
            case LinkSpec::Kind::Dest:
                link.replaceKey("/Dest", explicitDest);
                break;
            case LinkSpec::Kind::GoToAction:
                link.replaceKey("/A", QPDFObjectHandle::parse("<< /S /GoTo >>"));
                // The GoTo action uses a /Fit destination instead of the /XYZ array.
                link.getKey("/A").replaceKey("/D", QPDFObjectHandle::newArray({to, QPDFObjectHandle::newName("/Fit")}));
                break;
            case LinkSpec::Kind::NamedTree: {
                // The counter `named` is shared by both named kinds, so a NamedTree link followed
                // by a NamedDests link yields "target1" and then "/old2".
                const std::string name = "target" + std::to_string(++named);
                nameArray.appendItem(QPDFObjectHandle::newString(name));
                // The name tree maps each string to an indirect copy of the destination array;
                // pairs go in as name, value.
                nameArray.appendItem(pdf.makeIndirectObject(explicitDest));
                link.replaceKey("/Dest", QPDFObjectHandle::newString(name));
                break;
            }
            case LinkSpec::Kind::NamedDests: {
                // The leading slash is part of the name, because qpdf takes dictionary keys and
                // names with their slash.
                const std::string name = "/old" + std::to_string(++named);
                // The destination is wrapped in a dictionary under /D; linkTargets unwraps this
                // form.
                QPDFObjectHandle wrapped = QPDFObjectHandle::newDictionary();
                wrapped.replaceKey("/D", explicitDest);
                destsDict.replaceKey(name, wrapped);
                link.replaceKey("/Dest", QPDFObjectHandle::newName(name));
                break;
            }
            }
            appendAnnotation(from, link);
        }
        if (nameArray.getArrayNItems() > 0) {
            // A name tree's leaves are sorted; the names above sort as they were made up to 9.
            QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
            // A single leaf holding /Names with no /Kids. It replaces the catalog's whole /Names
            // dictionary.
            tree.replaceKey("/Names", nameArray);
            QPDFObjectHandle names = QPDFObjectHandle::newDictionary();
            names.replaceKey("/Dests", pdf.makeIndirectObject(tree));
            pdf.getRoot().replaceKey("/Names", names);
        }
        // The catalog gets /Dests only when at least one NamedDests link was made.
        if (!destsDict.getKeys().empty()) {
            pdf.getRoot().replaceKey("/Dests", pdf.makeIndirectObject(destsDict));
        }
        writeWithStaticId(pdf, path);
    } catch (...) {
        QFile::remove(plain);
        return false;
    }
    QFile::remove(plain);
    return true;
}

bool writeFormPdf(const QString& path, int count, const QString& field, const QString& value, const QString& label)
{
    const QString plain = path + QStringLiteral(".plain.pdf");
    if (!writeNumberedPdf(plain, count, label)) {
        return false;
    }
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(plain).constData());
        QPDFObjectHandle page = pdf.getAllPages().at(0);
        // One indirect Helvetica font serves both the appearance stream's resources and the form's
        // /DR.
        QPDFObjectHandle font =
            pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
        // The normal appearance draws the value at (2, 6) in 12-point Helvetica inside /Tx marked
        // content. The 200 by 24 /BBox matches the widget rectangle [100 600 300 624].
        QPDFObjectHandle appearance = QPDFObjectHandle::newStream(&pdf, "/Tx BMC q BT /Helv 12 Tf 0 g 2 6 Td (" +
                                                                            value.toStdString() + ") Tj ET Q EMC");
        appearance.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        appearance.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        appearance.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 200 24]"));
        QPDFObjectHandle helv = QPDFObjectHandle::newDictionary();
        helv.replaceKey("/Helv", font);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", helv);
        appearance.getDict().replaceKey("/Resources", resources);

        // Field and widget are merged into one dictionary (/FT, /T and /V sit on the annotation
        // itself), which makes it a terminal field. /F 4 sets the Print annotation flag.
        QPDFObjectHandle widget = QPDFObjectHandle::parse(
            "<< /Type /Annot /Subtype /Widget /FT /Tx /F 4 /Rect [100 600 300 624] /DA (/Helv 12 Tf 0 g) >>");
        widget.replaceKey("/T", QPDFObjectHandle::newUnicodeString(field.toStdString()));
        widget.replaceKey("/V", QPDFObjectHandle::newUnicodeString(value.toStdString()));
        widget.replaceKey("/P", page);
        QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
        ap.replaceKey("/N", appearance);
        widget.replaceKey("/AP", ap);
        // The widget is made indirect before it is added, so /Annots and /Fields refer to one
        // object, not two copies.
        widget = pdf.makeIndirectObject(widget);
        appendAnnotation(page, widget);

        // The text note is an annotation but not a field, so formFields never lists it while the
        // page still carries it.
        QPDFObjectHandle note =
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Text /Rect [400 700 420 720] /Contents (note) >>");
        note.replaceKey("/P", page);
        appendAnnotation(page, pdf.makeIndirectObject(note));

        QPDFObjectHandle acroForm = QPDFObjectHandle::newDictionary();
        acroForm.replaceKey("/Fields", QPDFObjectHandle::newArray({widget}));
        QPDFObjectHandle dr = QPDFObjectHandle::newDictionary();
        // shallowCopy gives /DR its own /Font dictionary that still points at the same indirect
        // font object.
        dr.replaceKey("/Font", helv.shallowCopy());
        acroForm.replaceKey("/DR", dr);
        // A size of 0 in the default appearance asks for automatic font size.
        acroForm.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 0 Tf 0 g"));
        pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(acroForm));
        writeWithStaticId(pdf, path);
    } catch (...) {
        QFile::remove(plain);
        return false;
    }
    QFile::remove(plain);
    return true;
}

// Each inner list holds one entry per Link annotation, in /Annots order. An entry is a 1-based
// page number, or 0 when the target cannot be resolved to a page of this file.
QList<QList<int>> linkTargets(const QString& path, const QString& password)
{
    QList<QList<int>> result;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData(), password.toStdString().c_str());
        const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        // Maps each page's object id and generation to its 1-based number, so a destination's page
        // reference can be matched without comparing handles.
        std::map<QPDFObjGen, int> pageNumbers;
        for (size_t i = 0; i < pages.size(); ++i) {
            pageNumbers[pages[i].getObjGen()] = static_cast<int>(i) + 1;
        }
        QPDFObjectHandle tree = pdf.getRoot().getKey("/Names").getKey("/Dests");
        for (QPDFObjectHandle page : pages) {
            QList<int> targets;
            QPDFObjectHandle annots = page.getKey("/Annots");
            // getArrayNItems is 0 when /Annots is missing, so such a page contributes an empty
            // list.
            for (int i = 0; i < annots.getArrayNItems(); ++i) {
                QPDFObjectHandle annotation = annots.getArrayItem(i);
                // Non-link annotations, such as widgets and notes, are skipped and take no slot.
                if (!annotation.getKey("/Subtype").isNameAndEquals("/Link")) {
                    continue;
                }
                QPDFObjectHandle dest = annotation.getKey("/Dest");
                QPDFObjectHandle action = annotation.getKey("/A");
                // /Dest wins; the /D of a GoTo action is used only when /Dest is absent.
                if (dest.isNull() && action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) {
                    dest = action.getKey("/D");
                }
                // A string names an entry in the catalog's /Names /Dests tree. A name that is not
                // found becomes null and ends as 0.
                if (dest.isString() && tree.isDictionary()) {
                    QPDFNameTreeObjectHelper names(tree, pdf);
                    QPDFObjectHandle value;
                    dest = names.findObject(dest.getUTF8Value(), value) ? value : QPDFObjectHandle::newNull();
                } else if (dest.isName()) {
                    dest = pdf.getRoot().getKey("/Dests").getKey(dest.getName());
                }
                // Both named forms may hold a dictionary with the array under /D.
                if (dest.isDictionary()) {
                    dest = dest.getKey("/D");
                }
                int target = 0;
                // The target stays 0 when the destination is not an array, is empty, or starts
                // with something other than an indirect reference (for example a page index), or
                // when that reference is not one of this file's pages.
                if (dest.isArray() && dest.getArrayNItems() > 0 && dest.getArrayItem(0).isIndirect()) {
                    auto found = pageNumbers.find(dest.getArrayItem(0).getObjGen());
                    target = found == pageNumbers.end() ? 0 : found->second;
                }
                targets.append(target);
            }
            result.append(targets);
        }
    } catch (...) {
        // Any failure empties the whole result, so a file that cannot be opened looks the same as
        // a file with no pages.
        result.clear();
    }
    return result;
}

QStringList formFields(const QString& path)
{
    QStringList names;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData());
        QPDFAcroFormDocumentHelper forms(pdf);
        // getFormFields yields terminal fields; each is reported as "qualified.name=value". For
        // example, writeFormPdf with field "total" and value "42" gives "total=42".
        for (QPDFFormFieldObjectHelper field : forms.getFormFields()) {
            names.append(QString::fromStdString(field.getFullyQualifiedName()) + QLatin1Char('=') +
                         QString::fromStdString(field.getValueAsString()));
        }
    } catch (...) {
        names.clear();
    }
    names.sort();
    return names;
}

// Returns true for the first annotation object met a second time, on any page or twice on the same
// one, or for one whose indirect /P names a different page. A direct or missing /P is not checked.
bool annotationsShared(const QString& path)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData());
        std::set<QPDFObjGen> seen;
        for (QPDFObjectHandle page : pdf.getAllPages()) {
            QPDFObjectHandle annots = page.getKey("/Annots");
            for (int i = 0; i < annots.getArrayNItems(); ++i) {
                QPDFObjectHandle annotation = annots.getArrayItem(i);
                if (!seen.insert(annotation.getObjGen()).second) {
                    return true;
                }
                QPDFObjectHandle owner = annotation.getKey("/P");
                if (owner.isIndirect() && owner.getObjGen() != page.getObjGen()) {
                    return true;
                }
            }
        }
        return false;
    } catch (...) {
        // A file that cannot be read counts as shared, so a test that expects false fails for it.
        return true;
    }
}

} // namespace testsupport
