#include "pdf/formcopy.h"

#include "pdf/formappearance.h"
#include "pdf/pagecopy.h"

#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFMatrix.hh>

#include <algorithm>
#include <set>
#include <string>

namespace pdfengine {

namespace {

// Field trees deeper than this are cut: no real form comes near it, a hostile one could loop.
constexpr int maxFieldDepth = 32;

QPDFObjectHandle topOf(QPDFObjectHandle field)
{
    std::set<QPDFObjGen> seen;
    for (int depth = 0; depth < maxFieldDepth; ++depth) {
        QPDFObjectHandle parent = field.getKey("/Parent");
        if (!parent.isDictionary() || !parent.isIndirect() || !seen.insert(parent.getObjGen()).second) {
            break;
        }
        field = parent;
    }
    return field;
}

// Pairs every node of a source field tree with the node in the same place of its copy: qpdf copies
// a tree whole, keeping the order of every /Kids array.
void pairTrees(QPDFObjectHandle source, QPDFObjectHandle copy, std::map<QPDFObjGen, QPDFObjectHandle>& pairs, int depth)
{
    if (depth > maxFieldDepth || !source.isIndirect() || !copy.isDictionary() ||
        !pairs.emplace(source.getObjGen(), copy).second) {
        return;
    }
    QPDFObjectHandle sourceKids = source.getKey("/Kids");
    QPDFObjectHandle copyKids = copy.getKey("/Kids");
    if (!sourceKids.isArray() || !copyKids.isArray()) {
        return;
    }
    const int count = std::min(sourceKids.getArrayNItems(), copyKids.getArrayNItems());
    for (int i = 0; i < count; ++i) {
        pairTrees(sourceKids.getArrayItem(i), copyKids.getArrayItem(i), pairs, depth + 1);
    }
}

bool nameTaken(QPDFAcroFormDocumentHelper& forms, const std::string& name)
{
    return !forms.getFieldsWithQualifiedName(name).empty();
}

// Gives the highest named fields of a new tree that meet a name already in the form the first free
// "+n" suffix; everything below a renamed field is then unique as well.
void makeNamesUnique(QPDFAcroFormDocumentHelper& forms, QPDFObjectHandle field, int depth, std::set<QPDFObjGen>& seen)
{
    if (depth > maxFieldDepth || !field.isDictionary() ||
        (field.isIndirect() && !seen.insert(field.getObjGen()).second)) {
        return;
    }
    if (field.getKey("/T").isString()) {
        const std::string name = QPDFFormFieldObjectHelper(field).getFullyQualifiedName();
        if (!nameTaken(forms, name)) {
            return;
        }
        const std::string partial = field.getKey("/T").getUTF8Value();
        for (int suffix = 1;; ++suffix) {
            const std::string tail = "+" + std::to_string(suffix);
            if (!nameTaken(forms, name + tail)) {
                field.replaceKey("/T", QPDFObjectHandle::newUnicodeString(partial + tail));
                return;
            }
        }
    }
    QPDFObjectHandle kids = field.getKey("/Kids");
    for (int i = 0; i < kids.getArrayNItems(); ++i) {
        makeNamesUnique(forms, kids.getArrayItem(i), depth + 1, seen);
    }
}

// Puts `widget` where the earlier, still unplaced copy of the same source widget hangs in the tree.
void replaceInTree(QPDFObjectHandle earlier, QPDFObjectHandle widget)
{
    QPDFObjectHandle parent = earlier.getKey("/Parent");
    QPDFObjectHandle kids = parent.getKey("/Kids");
    if (!parent.isDictionary() || !kids.isArray()) {
        return;
    }
    for (int i = 0; i < kids.getArrayNItems(); ++i) {
        if (kids.getArrayItem(i).getObjGen() == earlier.getObjGen()) {
            kids.setArrayItem(i, widget);
            widget.replaceKey("/Parent", parent);
            return;
        }
    }
}

} // namespace

void settleFormLooks(Document& to, Document& from)
{
    // Fields that ask the reader to draw them get their appearances now, so that the flag need not
    // go into the target, where it would have every other document's fields redrawn as well.
    try {
        settleAppearances(to);
        settleAppearances(from);
    } catch (const std::exception&) {
        // A form too damaged to walk is copied as it is; its fields then keep the look they had.
    }
}

void startNewFormCopy(Document& to, const Document& from)
{
    to.formCopies.erase(from.pdf->getUniqueId());
}

void copyPageForm(Document& to, Document& from, QPDFObjectHandle toPage, QPDFObjectHandle fromPage,
                  QPDFObjGen originalPage)
{
    FormCopy& copy = to.formCopies[from.pdf->getUniqueId()];
    if (!copy.pagesTaken.insert(originalPage).second) {
        // The same page again: its fields are a second copy, not more widgets of the first.
        copy = FormCopy{};
        copy.pagesTaken.insert(originalPage);
    }

    QPDFAcroFormDocumentHelper& toForms = formsOf(to);
    QPDFAcroFormDocumentHelper& fromForms = formsOf(from);
    QPDFObjectHandle sourceAnnots = fromPage.getKey("/Annots");
    std::vector<QPDFObjectHandle> newAnnots;
    std::vector<QPDFObjectHandle> newFields;
    std::set<QPDFObjGen> oldFields;
    toForms.transformAnnotations(sourceAnnots, newAnnots, newFields, oldFields, QPDFMatrix(), from.pdf.get(),
                                 &fromForms);
    toPage.replaceKey("/Annots", QPDFObjectHandle::newArray(newAnnots));

    // transformAnnotations skips annotations that are streams; the rest come out in order.
    std::vector<QPDFObjectHandle> sources;
    for (QPDFObjectHandle annotation : sourceAnnots.aitems()) {
        if (!annotation.isStream()) {
            sources.push_back(annotation);
        }
    }
    if (sources.size() != newAnnots.size()) {
        throw std::runtime_error("annotations could not be paired with their copies");
    }
    for (size_t i = 0; i < sources.size(); ++i) {
        QPDFObjectHandle source = sources[i];
        QPDFObjectHandle widget = newAnnots[i];
        QPDFFormFieldObjectHelper field = fromForms.getFieldForAnnotation(QPDFAnnotationObjectHelper(source));
        if (field.isNull() || !field.getObjectHandle().isIndirect() || !source.isIndirect()) {
            continue;
        }
        QPDFObjectHandle sourceTop = topOf(field.getObjectHandle());
        if (!copy.fieldFor.count(sourceTop.getObjGen())) {
            // The first page with a widget of this tree: its copy joins the form.
            QPDFObjectHandle top = topOf(widget);
            pairTrees(sourceTop, top, copy.fieldFor, 0);
            std::set<QPDFObjGen> seen;
            makeNamesUnique(toForms, top, 0, seen);
            toForms.addFormField(QPDFFormFieldObjectHelper(top));
            continue;
        }
        auto earlier = copy.fieldFor.find(source.getObjGen());
        if (earlier == copy.fieldFor.end() || earlier->second.getObjGen() == widget.getObjGen()) {
            continue;
        }
        // A later page of the same form: its widget joins the tree already in, which keeps the
        // field's name and value; the rest of this page's copy of the tree is left unused.
        replaceInTree(earlier->second, widget);
        earlier->second = widget;
    }
    QPDFObjectHandle acroForm = to.pdf->getRoot().getKey("/AcroForm");
    if (acroForm.isDictionary()) {
        acroForm.removeKey("/NeedAppearances");
    }
}

} // namespace pdfengine
