/*
 * Writes the page numbers onto the merged pages behind any contents pages, inside one PassDocument
 * so that a failure leaves the document as it was. The checks that need no document (numbering on,
 * text size) come first; then the document is opened, the page range clipped, one font added, and
 * each page in turn selected, set up, measured and drawn on.
 */
#include "outputpasses.h"
#include "pagenumbering.h"
#include "passdocument.h"
#include "standardfontindex.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

#include <algorithm>

PassResult pageNumberPass(const PassContext& context)
{
    const MergeOptions& options = context.options;
    const PageNumbering numbering(options);
    if (!numbering.on())
        return {};

    const QString what = QCoreApplication::translate("OutputPasses", "Page numbers were not added");
    const auto engineError = [&context] {
        return QCoreApplication::translate("OutputPasses", "error %1").arg(context.pdf.LastErrorCode());
    };
    const qint64 textSize = pageNumberTextSize(options);
    // Checked before open(), so a font size that is too small marks nothing.
    if (textSize <= 0)
        return PassDocument::failed(
            what, QCoreApplication::translate("OutputPasses", "the font size %1 is too small").arg(options.fontSize));

    PdfComponent& pdf = context.pdf;
    PassDocument document(context);
    if (!document.open())
        return PassDocument::failed(what, document.openProblem());
    // Contents pages in front are not numbered: the pages numbered and their numbers are those of the merged
    // pages after them.
    const int front = context.contentsPages;
    const int first = numbering.firstPage();
    // With 12 pages, 2 of them contents, 10 are merged pages; pageEnd 50 becomes 10, and merged
    // page p is document page 2 + p.
    const int last = numbering.lastPage(pdf.PageCount() - front);
    // Returns without keep(), but nothing was changed, so undoing at the end is harmless.
    if (first > last)
        return {};

    // No font chosen reads as the first font of the choices, Courier.
    const QString fontName = options.numberFont.trimmed().isEmpty() ? QStringLiteral("Courier") : options.numberFont;
    // An empty name counts as a standard font even when isStandardFont is false, since it reads as
    // Courier.
    const bool standard = options.isStandardFont || options.numberFont.trimmed().isEmpty();
    int font = 0;
    if (standard) {
        const int index = ::standardFontIndex(fontName);
        if (index < 0)
            return PassDocument::failed(
                what,
                QCoreApplication::translate("OutputPasses", "\"%1\" is not one of the standard fonts").arg(fontName));
        font = pdf.AddStandardFont(index);
    } else {
        // The subset holds only the prefix, the digits and the Roman letters, so every number in
        // every style can be written with it.
        font = pdf.AddSubsettedFont(fontName, 2, options.numberPrefix + QStringLiteral("0123456789IVXLCDMivxlcdm"));
        // This error gets its own message; any other zero font falls through to the generic engine
        // error below.
        if (font == 0 && pdf.LastErrorCode() == PdfErrorCode::FontUnavailable)
            return PassDocument::failed(
                what,
                QCoreApplication::translate("OutputPasses", "the font \"%1\" is not installed or may not be embedded")
                    .arg(fontName));
    }
    if (font == 0)
        return PassDocument::failed(what, engineError());
    pdf.CompressFonts(PdfCompression::On);

    const RgbColour colour = unpackColour(options.fontColor);
    for (int page = first; page <= last; ++page) {
        // Asks whether to go on only every pagesBetweenStopChecks pages, counted from the first
        // numbered page.
        if ((page - first) % pagesBetweenStopChecks == pagesBetweenStopChecks - 1 && !context.proceed())
            return document.stopped();
        const QString text = pdf.GetSubsetString(numbering.textOfPage(page));
        // Each page is measured for itself: the engine draws in the page's visible, upright area, so a number
        // stays inside and at the bottom of pages of any size, crop and rotation.
        bool ok = pdf.SelectPage(front + page) == 1 && pdf.SelectFont(font) == 1 &&
                  pdf.SetTextColor(colour.red, colour.green, colour.blue) == 1 &&
                  pdf.SetTextSize(static_cast<double>(textSize)) == 1;
        if (ok) {
            const double width = pdf.PageWidth();
            const double height = pdf.PageHeight();
            // Measured after SetTextSize, so the width matches the size that is drawn.
            const double left = pageNumberLeft(options.numberPosition, width, pdf.GetTextWidth(text));
            ok = pdf.DrawText(left, pageNumberBaseline(height), text) == 1;
        }
        if (!ok)
            return PassDocument::failed(what, engineError());
    }

    // Without keep() the destructor would undo every number just drawn.
    document.keep();
    return {PassStatus::Changed, {}};
}
