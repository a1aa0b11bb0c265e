#include "pdf/security.h"

namespace pdfengine {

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
    case EncryptionChoice::Mode::Encrypt:
        // Permission bits are mapped by Encrypt(); until then everything is allowed.
        writer.setR6EncryptionParameters(choice.userPassword.c_str(), choice.ownerPassword.c_str(), true, true,
                                         true, true, true, true, qpdf_r3p_full, true);
        break;
    }
}

} // namespace pdfengine
