/*
 * Sets or clears one entry of the selected document's information dictionary. The dictionary is
 * created and linked from the trailer only when a non-empty value has to be stored.
 */
#include "pdf/engine_p.h"

int PdfComponent::SetInformation(int key, const QString& value)
{
    return d->guard(0, [&] {
        static const char* const keys[] = {"/Author", "/Title", "/Subject", "/Keywords", "/Creator", "/Producer"};
        // Valid keys run from 1 to 6 in the order of the table above; key 3, for example, picks
        // /Subject.
        if (key < 1 || key > static_cast<int>(std::size(keys))) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        QPDF& pdf = *d->selected().pdf;
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            if (value.isEmpty()) {
                return 1;
            }
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        const char* name = keys[key - 1];
        if (value.isEmpty()) {
            info.removeKey(name);
        } else {
            info.replaceKey(name, QPDFObjectHandle::newUnicodeString(pdfengine::utf8(value)));
        }
        return 1;
    });
}
