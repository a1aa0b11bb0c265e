/*
 * Builds PDF test files with interactive form fields. writeFieldsPdf first writes plain numbered
 * pages through writeNumberedPdf to a side file. It reopens that file with qpdf and adds one
 * widget per FieldSpec, plus the parent fields that each dotted name implies. The helpers in the
 * unnamed namespace build Form XObject appearance streams and format numbers for content streams.
 * The side file is deleted on every return after it exists.
 */
#include "support/formfixtures.h"

#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <map>

namespace testsupport {

namespace {

// The /BBox runs from the origin to width x height, the widget's own size, so the appearance maps
// one-to-one onto /Rect. Resources are attached only when a dictionary is passed; check-box states
// pass a null handle because their fill-only content uses no font.
QPDFObjectHandle formStream(QPDF& pdf, const std::string& content, double width, double height,
                            QPDFObjectHandle resources)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, content);
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, width, height)));
    if (resources.isDictionary()) {
        dict.replaceKey("/Resources", resources);
    }
    return stream;
}

// Uses fixed notation with two decimals, so 14 becomes "14.00" and 0.5 becomes "0.50".
// Content-stream operands never come out in exponent form.
std::string number(double value)
{
    return QString::number(value, 'f', 2).toStdString();
}

} // namespace

QList<FieldSpec> pagedFields(int count, const QString& top)
{
    QList<FieldSpec> fields;
    for (int page = 1; page <= count; ++page) {
        const QString prefix = top + QStringLiteral(".p") + QString::number(page) + QLatin1Char('.');
        fields.append({page, prefix + QStringLiteral("name"), FieldSpec::Kind::Text,
                       QStringLiteral("Name %1").arg(page), QRectF(100, 600, 200, 24), true});
        fields.append({page, prefix + QStringLiteral("tick"), FieldSpec::Kind::CheckBox, QStringLiteral("Yes"),
                       QRectF(100, 500, 20, 20), true});
    }
    return fields;
}

bool writeFieldsPdf(const QString& path, int count, const QList<FieldSpec>& fields, bool needAppearances,
                    const QString& label)
{
    const QString plain = path + QStringLiteral(".plain.pdf");
    if (!writeNumberedPdf(plain, count, label)) {
        return false;
    }
    // Any qpdf error ends in the catch below with a false return. So does a spec whose page lies
    // outside 1..count, because pages.at throws.
    try {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(plain).constData());
        const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        // One indirect Helvetica font is shared as /Helv by the form's /DR and by every drawn text
        // appearance, so each /DA string resolves against the same resource.
        QPDFObjectHandle font =
            pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                                           "/Encoding /WinAnsiEncoding >>"));
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/Helv", font);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);

        QPDFObjectHandle topFields = QPDFObjectHandle::newArray();
        // Keyed by dotted prefix, so "form.p1.name" and "form.p1.tick" reuse the same "form" and
        // "form.p1" nodes. Each prefix is created once, in first-seen order.
        std::map<QString, QPDFObjectHandle> nodes; // by qualified name
        for (const FieldSpec& spec : fields) {
            QPDFObjectHandle page = pages.at(size_t(spec.page - 1));
            const QStringList parts = spec.name.split(QLatin1Char('.'));
            QPDFObjectHandle parent;
            QString qualified;
            // Walks every part but the last. A name with no dot skips the loop, leaves parent
            // unset and puts the widget straight into /Fields.
            for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
                qualified += (i ? QStringLiteral(".") : QString()) + parts[i];
                auto found = nodes.find(qualified);
                if (found == nodes.end()) {
                    QPDFObjectHandle node = QPDFObjectHandle::newDictionary();
                    node.replaceKey("/T", QPDFObjectHandle::newUnicodeString(parts[i].toStdString()));
                    node.replaceKey("/Kids", QPDFObjectHandle::newArray());
                    // The node is made indirect before linking, so /Parent and /Kids refer to one
                    // object.
                    node = pdf.makeIndirectObject(node);
                    if (parent.isInitialized()) {
                        node.replaceKey("/Parent", parent);
                        parent.getKey("/Kids").appendItem(node);
                    } else {
                        topFields.appendItem(node);
                    }
                    found = nodes.emplace(qualified, node).first;
                }
                parent = found->second;
            }
            const double w = spec.rect.width();
            const double h = spec.rect.height();
            // The widget is field and annotation at once, with /T, /FT and /V beside /Subtype
            // /Widget; /F 4 sets the print flag. A repeated full name gives a second widget with
            // the same /T.
            QPDFObjectHandle widget = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Widget /F 4 >>");
            widget.replaceKey("/T", QPDFObjectHandle::newUnicodeString(parts.last().toStdString()));
            widget.replaceKey("/Rect", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                                           spec.rect.x(), spec.rect.y(), spec.rect.x() + w, spec.rect.y() + h)));
            widget.replaceKey("/P", page);
            if (spec.kind == FieldSpec::Kind::CheckBox) {
                const bool on = spec.value == QStringLiteral("Yes");
                widget.replaceKey("/FT", QPDFObjectHandle::newName("/Btn"));
                widget.replaceKey("/V", QPDFObjectHandle::newName(on ? "/Yes" : "/Off"));
                // Worked through: value "Yes" with drawn shows /Yes, and value "Yes" without drawn
                // shows /Off.
                widget.replaceKey("/AS", QPDFObjectHandle::newName(on == spec.drawn ? "/Yes" : "/Off"));
                QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
                // For a 20 x 20 box this is "0 g 3 3 14.00 14.00 re f", a black square inset 3
                // points; /Off is an empty stream.
                states.replaceKey("/Yes", formStream(pdf, "0 g 3 3 " + number(w - 6) + " " + number(h - 6) + " re f", w,
                                                     h, QPDFObjectHandle()));
                states.replaceKey("/Off", formStream(pdf, "", w, h, QPDFObjectHandle()));
                QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
                ap.replaceKey("/N", states);
                widget.replaceKey("/AP", ap);
            } else {
                widget.replaceKey("/FT", QPDFObjectHandle::newName("/Tx"));
                if (spec.kind == FieldSpec::Kind::MultiLine) {
                    // Bit 13 of /Ff, value 4096, is the PDF multiline flag.
                    widget.replaceKey("/Ff", QPDFObjectHandle::newInteger(1 << 12));
                }
                widget.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 10 Tf 0 g"));
                widget.replaceKey("/V", QPDFObjectHandle::newUnicodeString(spec.value.toStdString()));
                if (spec.drawn) {
                    std::string content = "/Tx BMC q 0.5 g 0 0 " + number(w) + " 3 re f BT /Helv 10 Tf 0 g";
                    // Baselines start 12 points below the top and step down 12. For h = 24 the
                    // first line sits at 12 and a second at 0.
                    double y = h - 12;
                    for (const QString& line : spec.value.split(QLatin1Char('\n'))) {
                        content += " 1 0 0 1 2 " + number(y) + " Tm " +
                                   QPDFObjectHandle::newString(line.toStdString()).unparse() + " Tj";
                        y -= 12;
                    }
                    content += " ET Q EMC";
                    QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
                    ap.replaceKey("/N", formStream(pdf, content, w, h, resources));
                    widget.replaceKey("/AP", ap);
                }
            }
            widget = pdf.makeIndirectObject(widget);
            if (parent.isInitialized()) {
                widget.replaceKey("/Parent", parent);
                parent.getKey("/Kids").appendItem(widget);
            } else {
                topFields.appendItem(widget);
            }
            // A page without an /Annots array gets a fresh one. The widget is linked both into the
            // field tree and onto its page.
            QPDFObjectHandle annots = page.getKey("/Annots");
            if (!annots.isArray()) {
                annots = QPDFObjectHandle::newArray();
                page.replaceKey("/Annots", annots);
            }
            annots.appendItem(widget);
        }
        QPDFObjectHandle acroForm = QPDFObjectHandle::newDictionary();
        acroForm.replaceKey("/Fields", topFields);
        acroForm.replaceKey("/DR", resources);
        acroForm.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 0 Tf 0 g"));
        if (needAppearances) {
            acroForm.replaceKey("/NeedAppearances", QPDFObjectHandle::newBool(true));
        }
        pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(acroForm));
        // A static /ID keeps the output the same from run to run.
        writeQpdf(pdf, path, [](QPDFWriter& writer) { writer.setStaticID(true); });
    } catch (...) {
        QFile::remove(plain);
        return false;
    }
    QFile::remove(plain);
    return true;
}

} // namespace testsupport
