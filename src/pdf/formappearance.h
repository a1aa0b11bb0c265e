#pragma once

// Appearances for form fields whose document asks the reader to draw them (/NeedAppearances true).
// Such a flag cannot travel with the fields into a merged document, where it would make readers
// redraw every other document's fields too, so the appearances are drawn here instead:
//
// - text fields and combo boxes: their value in the field's font, size and colour (/DA), aligned
//   as /Q says; multi-line fields keep their line breaks and wrap at word boundaries; comb fields
//   put one character in each cell; automatic size (0) fits the box; password fields show
//   asterisks. The font is the one /DR names; text it cannot encode shows as "?".
// - list boxes: their rows, as qpdf draws them;
// - check boxes and radio buttons: the state that matches the value (/AS), drawn by their own
//   appearances;
// - push buttons and signatures are left as they are.
//
// A widget that cannot be drawn keeps the appearance it had.

#include "pdf/document.h"

namespace pdfengine {

// When the document's form has /NeedAppearances true, draws what it needs and clears the flag.
void settleAppearances(Document& document);

} // namespace pdfengine
