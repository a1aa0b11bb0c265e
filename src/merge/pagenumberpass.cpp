#include "outputpasses.h"
#include "pagenumbering.h"
#include "passdocument.h"
#include "standardfontindex.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Where the text starts on a page `width` wide: "Left bottom" starts a thirteenth of the width in from the left
// edge, "Right bottom" ends as far in from the right edge, "Middle bottom" (and anything else) is centred.
double textLeft(int position, double pageWidth, double textWidth)
{
    const double inset = pageWidth / 13;
    switch (position) {
    case 0:
        return inset;
    case 2:
        return pageWidth - inset - textWidth;
    default:
        return (pageWidth - textWidth) / 2;
    }
}

} // namespace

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
    // Sizes are points at 96 per inch, as the size list shows them: 20 sets 26.
    const qint64 textSize = qint64(options.fontSize) * 96 / 72;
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
    const int last = numbering.lastPage(pdf.PageCount() - front);
    if (first > last)
        return {};

    // No font chosen reads as the first font of the choices, Courier.
    const QString fontName = options.numberFont.trimmed().isEmpty() ? QStringLiteral("Courier") : options.numberFont;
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
        font = pdf.AddSubsettedFont(fontName, 2, options.numberPrefix + QStringLiteral("0123456789IVXLCDMivxlcdm"));
        if (font == 0 && pdf.LastErrorCode() == PdfErrorCode::FontUnavailable)
            return PassDocument::failed(
                what,
                QCoreApplication::translate("OutputPasses", "the font \"%1\" is not installed or may not be embedded")
                    .arg(fontName));
    }
    if (font == 0)
        return PassDocument::failed(what, engineError());
    pdf.CompressFonts(PdfCompression::On);

    const int red = options.fontColor & 0xFF;
    const int green = (options.fontColor >> 8) & 0xFF;
    const int blue = (options.fontColor >> 16) & 0xFF;
    for (int page = first; page <= last; ++page) {
        if ((page - first) % pagesBetweenStopChecks == pagesBetweenStopChecks - 1 && !context.proceed())
            return document.stopped();
        const QString text = pdf.GetSubsetString(numbering.textOfPage(page));
        // Each page is measured for itself: the engine draws in the page's visible, upright area, so a number
        // stays inside and at the bottom of pages of any size, crop and rotation.
        bool ok = pdf.SelectPage(front + page) == 1 && pdf.SelectFont(font) == 1 &&
                  pdf.SetTextColor(red, green, blue) == 1 && pdf.SetTextSize(static_cast<double>(textSize)) == 1;
        if (ok) {
            const double width = pdf.PageWidth();
            const double height = pdf.PageHeight();
            ok =
                pdf.DrawText(textLeft(options.numberPosition, width, pdf.GetTextWidth(text)), height * 0.03, text) == 1;
        }
        if (!ok)
            return PassDocument::failed(what, engineError());
    }

    document.keep();
    return {PassStatus::Changed, {}};
}
