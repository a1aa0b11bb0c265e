#pragma once

// Bringing the form fields of copied pages into the target's one form. The pages of one document
// taken into another form one copy of that document's form: a field whose widgets lie on several
// pages stays one field under its own name, whatever order its pages arrive in. Names are made
// unique ("name+1") only when that copy meets fields that are not its own: another document's, or
// an earlier copy of the same pages.

#include "pdf/document.h"

namespace pdfengine {

// Replaces the annotations of `toPage` (just added to `to`) with private copies of those of
// `fromPage` (a page of `from`, or `from`'s copy of it) and joins their fields to `to`'s form.
// `originalPage` is the page of `from` the copy was made of. Throws what qpdf throws.
void copyPageForm(Document& to, Document& from, QPDFObjectHandle toPage, QPDFObjectHandle fromPage,
                  QPDFObjGen originalPage);

// Draws the fields of `to` and `from` whose documents ask the reader to draw them. Call before any
// page of `from` is copied into `to`.
void settleFormLooks(Document& to, Document& from);

// Forgets which fields `to` took from `from`, so that the next pages taken from it form a new copy
// of its form.
void startNewFormCopy(Document& to, const Document& from);

} // namespace pdfengine
