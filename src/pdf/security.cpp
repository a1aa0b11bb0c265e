/*
 * Chooses how a document is encrypted when it is written and tests which password opens a loaded
 * one. Encrypt, Decrypt and SetPassword only record an EncryptionChoice on the selected document;
 * configureEncryption turns that choice into QPDFWriter settings at save time. matchPassword never
 * reopens the source file: passwordProbe rebuilds a tiny PDF from the loaded /Encrypt dictionary
 * and /ID, and each password candidate is tried by parsing that probe in memory.
 */
#include "pdf/security.h"

#include "pdf/engine_p.h"
#include "pdf/passwords.h"

#include <qpdf/QPDFExc.hh>

#include <QRandomGenerator>

#include <cstdio>

namespace pdfengine {

namespace {

// Bit n (1-based, as the PDF standard counts them) of a permission value.
bool permissionBit(int permissions, int bit)
{
    // Bit 1 is the lowest bit, so bit 3 is tested by shifting right by 2. The cast keeps the shift
    // logical for values with bit 32 set.
    return (static_cast<unsigned>(permissions) >> (bit - 1)) & 1U;
}

// Bits 7, 8 and 13 to 32 are reserved and must be 1; bits 1 and 2 must be 0.
constexpr unsigned reservedPermissionBits = 0xFFFFF0C0U;

struct Permissions
{
    bool accessibility, extract, assemble, annotate, fillForms, modify;
    qpdf_r3_print_e print;
};

// Maps a raw permission value to qpdf's flags. For example, bit 3 set and bit 12 clear gives
// low-quality printing; bit 3 clear gives no printing whatever bit 12 says.
Permissions decodePermissions(int value)
{
    Permissions p{};
    p.modify = permissionBit(value, 4);
    p.extract = permissionBit(value, 5);
    p.annotate = permissionBit(value, 6);
    p.fillForms = permissionBit(value, 9);
    // Asked for, but qpdf writes bit 10 set for R4 and R6 whatever we pass: PDF 2.0 requires it,
    // and readers let accessibility tools through regardless.
    p.accessibility = permissionBit(value, 10);
    p.assemble = permissionBit(value, 11);
    // High-quality printing (bit 12) only means something when printing (bit 3) is allowed.
    if (!permissionBit(value, 3)) {
        p.print = qpdf_r3p_none;
    } else {
        p.print = permissionBit(value, 12) ? qpdf_r3p_full : qpdf_r3p_low;
    }
    return p;
}

// An object written out with every indirect reference inside it replaced by its value.
std::string unparseDeep(QPDFObjectHandle object, int depth)
{
    // Past depth 32 the value is written as null, so reference cycles and very deep nesting still
    // end.
    if (depth > 32) {
        return "null";
    }
    if (object.isDictionary()) {
        std::string text = "<<";
        for (const std::string& key : object.getKeys()) {
            text += " " + QPDFObjectHandle::newName(key).unparse() + " " + unparseDeep(object.getKey(key), depth + 1);
        }
        return text + " >>";
    }
    if (object.isArray()) {
        std::string text = "[";
        for (int i = 0; i < object.getArrayNItems(); ++i) {
            text += " " + unparseDeep(object.getArrayItem(i), depth + 1);
        }
        return text + " ]";
    }
    // Stream data cannot be written inline in a direct object, so streams become null.
    if (object.isStream()) {
        return "null";
    }
    return object.unparseResolved();
}

// A tiny PDF with no pages, encrypted exactly as `pdf` is: opening it tests a password without
// touching the original file.
std::string passwordProbe(QPDF& pdf)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    std::string out = "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n";
    // The three objects become objects 1 to 3, matching the references in the catalog and the
    // trailer.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [ ] /Count 0 >>",
        unparseDeep(trailer.getKey("/Encrypt"), 0),
    };
    std::vector<size_t> offsets;
    for (size_t i = 0; i < std::size(objects); ++i) {
        // Each offset is taken before the object's header, which is where an xref entry must
        // point.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    // Four entries: the free object 0, then one per object; /Size 4 in the trailer matches.
    out += "xref\n0 4\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char entry[32];
        // Each xref entry is exactly 20 bytes: a ten-digit offset, a generation number and the
        // in-use flag.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        out += entry;
    }
    out += "trailer\n<< /Size 4 /Root 1 0 R /Encrypt 3 0 R";
    // The standard security handler uses /ID when computing the key, so without it a correct
    // password could fail.
    if (trailer.hasKey("/ID")) {
        out += " /ID " + unparseDeep(trailer.getKey("/ID"), 0);
    }
    out += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string randomPassword()
{
    QString text;
    for (int i = 0; i < 4; ++i) {
        // Each 64-bit random number gives up to 13 base-36 characters, so the password has at most
        // 52.
        text += QString::number(QRandomGenerator::system()->generate64(), 36);
    }
    return text.toStdString();
}

} // namespace

void configureEncryption(QPDFWriter& writer, const Document& document)
{
    const EncryptionChoice& choice = document.encryption;
    switch (choice.mode) {
    case EncryptionChoice::Mode::KeepSource:
        writer.setPreserveEncryption(true);
        break;
    case EncryptionChoice::Mode::None:
        writer.setPreserveEncryption(false);
        break;
    case EncryptionChoice::Mode::Encrypt: {
        const Permissions p = decodePermissions(choice.permissions);
        // Strength 0 writes revision 4 and anything else revision 6; Encrypt only stores 0 or 1.
        // The trailing true arguments encrypt the metadata and, for revision 4, select AES.
        if (choice.strength == 0) {
            writer.setR4EncryptionParametersInsecure(choice.userPassword.c_str(), choice.ownerPassword.c_str(),
                                                     p.accessibility, p.extract, p.assemble, p.annotate, p.fillForms,
                                                     p.modify, p.print, true, true);
        } else {
            writer.setR6EncryptionParameters(choice.userPassword.c_str(), choice.ownerPassword.c_str(), p.accessibility,
                                             p.extract, p.assemble, p.annotate, p.fillForms, p.modify, p.print, true);
        }
        break;
    }
    }
}

PasswordMatch matchPassword(QPDF& pdf, const QString& password)
{
    if (!pdf.isEncrypted()) {
        return PasswordMatch::None;
    }
    const std::string probe = passwordProbe(pdf);
    for (const std::string& candidate : passwordCandidates(password)) {
        try {
            QPDF check;
            check.setSuppressWarnings(true);
            check.processMemoryFile("password check", probe.data(), probe.size(), candidate.c_str());
            // Owner is tested first, so a password that matches both is reported as Owner.
            if (check.ownerPasswordMatched()) {
                return PasswordMatch::Owner;
            }
            if (check.userPasswordMatched()) {
                return PasswordMatch::User;
            }
        } catch (const std::exception&) {
            // Not this candidate; try the next one.
        }
    }
    return PasswordMatch::None;
}

} // namespace pdfengine

// Builds a permission value from eight 0/1 flags, starting from the reserved bits. For example,
// print=1 and all others 0 adds only 1U << 2 (bit 3). Any flag other than 0 or 1 fails with
// BadArgument.
int PdfComponent::EncodePermissions(int print, int copy, int assemble, int annotate, int fillForms, int accessibility,
                                    int modify, int printHigh)
{
    return d->guard(0, [&] {
        const int flags[] = {print, copy, assemble, annotate, fillForms, accessibility, modify, printHigh};
        // Each entry is the 1-based PDF bit for the flag at the same position in flags.
        const int bits[] = {3, 5, 11, 6, 9, 10, 4, 12};
        unsigned value = pdfengine::reservedPermissionBits;
        for (size_t i = 0; i < std::size(flags); ++i) {
            if (flags[i] != 0 && flags[i] != 1) {
                pdfengine::fail(PdfErrorCode::BadArgument);
            }
            if (flags[i] == 1) {
                value |= 1U << (bits[i] - 1);
            }
        }
        return static_cast<int>(value);
    });
}

int PdfComponent::Encrypt(const QString& ownerPassword, const QString& userPassword, int strength, int permissions)
{
    return d->guard(0, [&] {
        if (strength != 0 && strength != 1) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        pdfengine::Document& doc = d->selected();
        pdfengine::EncryptionChoice choice;
        choice.mode = pdfengine::EncryptionChoice::Mode::Encrypt;
        choice.strength = strength;
        choice.permissions = permissions;
        // The password bytes must match the revision that configureEncryption will pick for this
        // strength.
        const auto bytes = [strength](const QString& password) {
            return strength == 1 ? pdfengine::aes256PasswordBytes(password) : pdfengine::legacyPasswordBytes(password);
        };
        choice.userPassword = bytes(userPassword);
        // With an empty owner password anyone could lift the restrictions by "opening as owner".
        choice.ownerPassword = ownerPassword.isEmpty() ? pdfengine::randomPassword() : bytes(ownerPassword);
        // Nothing is encrypted yet; the choice replaces any earlier one and takes effect when
        // SaveToFile calls configureEncryption.
        doc.encryption = choice;
        return 1;
    });
}

// Returns 3 for an unencrypted document, 2 for an owner match, 1 for a user match and 0 when no
// candidate matches.
int PdfComponent::SetPassword(const QString& password)
{
    return d->guard(0, [&] {
        pdfengine::Document& doc = d->selected();
        if (!doc.pdf->isEncrypted()) {
            return 3;
        }
        switch (pdfengine::matchPassword(*doc.pdf, password)) {
        case pdfengine::PasswordMatch::Owner:
            return 2;
        case pdfengine::PasswordMatch::User:
            return 1;
        case pdfengine::PasswordMatch::None:
            break;
        }
        return 0;
    });
}

int PdfComponent::Decrypt()
{
    return d->guard(0, [&] {
        // At save, Mode::None makes the writer drop encryption instead of preserving the source's.
        d->selected().encryption.mode = pdfengine::EncryptionChoice::Mode::None;
        return 1;
    });
}
