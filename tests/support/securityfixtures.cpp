/*
 * Builds fixtures for tests of encrypted and hand-made PDFs. It writes qpdf files with a chosen
 * cipher and /Info entries, assembles raw PDF bytes with a computed cross-reference table, and
 * reads files back through qpdf. writeFixture passes through writeQpdf. rawPdf numbers objects
 * from 1 and always names object 1 as /Root, so callers must put the catalog first. outlineLines
 * walks the document outline depth first and keeps a set of visited items so loops end.
 */
#include "support/securityfixtures.h"

#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>
#include <QProcess>

#include <set>

namespace testsupport {

bool writeFixture(const QString& path, const FixtureSpec& spec)
{
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFPageDocumentHelper pages(pdf);
        for (int i = 0; i < spec.pages; ++i) {
            QPDFObjectHandle page = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595 842] /Resources << >> >>"));
            // Each page fills a 50 by 50 blue square; the resources stay empty because no font is
            // used.
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "0 0 1 rg 10 10 50 50 re f\n"));
            pages.addPage(QPDFPageObjectHelper(page), false);
        }
        if (!spec.info.empty()) {
            QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            for (const auto& [key, value] : spec.info) {
                // /Info values are stored as byte strings, not Unicode strings.
                info.replaceKey(key, QPDFObjectHandle::newString(value));
            }
            pdf.getTrailer().replaceKey("/Info", info);
        }
        writeQpdf(pdf, path, [&spec](QPDFWriter& writer) {
            // These pointers stay valid because spec outlives the writer call that uses them.
            const char* user = spec.userPassword.c_str();
            const char* owner = spec.ownerPassword.c_str();
            const qpdf_r3_print_e print = spec.allowPrint ? qpdf_r3p_full : qpdf_r3p_none;
            switch (spec.cipher) {
            // Cipher::None writes the file unencrypted even when passwords are set.
            case Cipher::None:
                break;
            case Cipher::Rc4_40:
                // R2 takes a plain print flag, so allowPrint is passed directly; the other
                // revisions use the full-or-none print level chosen above.
                writer.setR2EncryptionParametersInsecure(user, owner, spec.allowPrint, true, true, true);
                break;
            case Cipher::Rc4_128:
                writer.setR3EncryptionParametersInsecure(user, owner, true, true, true, true, true, true, print);
                break;
            case Cipher::Aes128:
                writer.setR4EncryptionParametersInsecure(user, owner, true, true, true, true, true, true, print, true,
                                                         true);
                break;
            case Cipher::Aes256:
                writer.setR6EncryptionParameters(user, owner, true, true, true, true, true, true, print, true);
                break;
            }
        });
        return true;
    } catch (...) {
        return false;
    }
}

QByteArray rawPdf(const QList<QByteArray>& objects, const QByteArray& trailerExtra)
{
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // The offset is taken before an object is appended, so it points at that object's "N 0
        // obj" line.
        offsets.append(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    // /Size counts the free entry for object 0 as well. Every entry is 20 bytes: a 10-digit
    // offset, a 5-digit generation, "n" or "f", and " \n". With one object, the 9-byte header
    // gives "0000000009 00000 n".
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) {
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    // trailerExtra is inserted verbatim inside the trailer dictionary, after /Root.
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R " + trailerExtra +
           " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

bool writeRawPdf(const QString& path, const QList<QByteArray>& objects, const QByteArray& trailerExtra)
{
    const QByteArray out = rawPdf(objects, trailerExtra);
    QFile file(path);
    // Succeeds only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

bool qpdfCheckClean(const QString& path, const QString& password, QString* output)
{
    QProcess qpdf;
    // --password= is passed even when the password is empty.
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), QStringLiteral("--password=") + password, path});
    qpdf.waitForFinished(120000);
    const QString text = QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    if (output) {
        *output = text;
    }
    return qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0 &&
           !text.contains(QStringLiteral("WARNING"), Qt::CaseInsensitive);
}

// The QPDF lives in a shared_ptr so callers keep it alive as long as they use its handles; null on
// any failure.
std::shared_ptr<QPDF> openQpdf(const QString& path, const std::string& password)
{
    try {
        auto pdf = std::make_shared<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processFile(QFile::encodeName(path).constData(), password.c_str());
        return pdf;
    } catch (...) {
        return nullptr;
    }
}

QString infoEntry(QPDF& pdf, const std::string& key)
{
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    // Returns empty when there is no /Info dictionary or the entry is not a string; the key
    // includes its slash, as in "/Title".
    if (!info.isDictionary() || !info.getKey(key).isString()) {
        return QString();
    }
    return QString::fromStdString(info.getKey(key).getUTF8Value());
}

namespace {

void addOutlineLines(QPDF& pdf, QPDFObjectHandle node, int depth, std::set<QPDFObjGen>& seen, QStringList& lines)
{
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // The insert in the loop condition stops at the first item already visited, which ends /Next
    // cycles and keeps any item from being listed or descended into twice.
    for (QPDFObjectHandle item = node.getKey("/First"); item.isDictionary() && seen.insert(item.getObjGen()).second;
         item = item.getKey("/Next")) {
        int page = 0;
        QPDFObjectHandle dest = item.getKey("/Dest");
        // Only an explicit /Dest array is resolved; items that use an /A action, or that point
        // outside the file, report page 0.
        if (dest.isArray() && dest.getArrayNItems() > 0) {
            for (size_t i = 0; i < pages.size(); ++i) {
                if (pages[i].getObjectHandle().getObjGen() == dest.getArrayItem(0).getObjGen()) {
                    page = static_cast<int>(i + 1);
                }
            }
        }
        QString line = QString(depth * 2, QLatin1Char(' ')) +
                       QString::fromStdString(item.getKey("/Title").getUTF8Value()) + QStringLiteral(" -> page ") +
                       QString::number(page);
        QPDFObjectHandle count = item.getKey("/Count");
        // A negative /Count marks an item whose children are collapsed.
        if (count.isInteger() && count.getIntValue() < 0) {
            line += QStringLiteral(" [closed]");
        }
        lines.append(line);
        // Children are listed right after their parent, before the /Next sibling, one level
        // deeper.
        addOutlineLines(pdf, item, depth + 1, seen, lines);
    }
}

} // namespace

QStringList outlineLines(QPDF& pdf)
{
    QStringList lines;
    std::set<QPDFObjGen> seen;
    // Without an /Outlines dictionary the result is empty.
    QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
    if (outlines.isDictionary()) {
        addOutlineLines(pdf, outlines, 0, seen, lines);
    }
    return lines;
}

} // namespace testsupport
