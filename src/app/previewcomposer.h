#pragma once

#include "options/mergeoptions.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

// The page picture is drawn on a canvas of this size, which the picture control shows in its proportions.
inline constexpr int kPreviewCanvasWidth = 286;
inline constexpr int kPreviewCanvasHeight = 408;
// PDF pages are rendered at this resolution unless the page is too large to be shown at it.
inline constexpr int kPreviewDpi = 55;

// One page to draw: a page of a PDF file, an image file, a blank page, or nothing at all.
struct PreviewSource
{
    enum class Kind { Nothing, Pdf, Image, Blank };
    Kind kind = Kind::Nothing;
    QString path;
    QString password;
    int page = 1; // 1-based: a PDF's page, or an image of a multi-page TIFF
};

// Everything a picture needs, copied out of the list and the options, so that it can be drawn on another thread.
struct PreviewJob
{
    enum class Layout {
        Page,       // the page in its proportions, centred on the canvas
        ScaledPage, // the page's content scaled and placed on a page of its own size
        Sheet,      // several pages on one sheet
    };
    Layout layout = Layout::Page;
    QList<PreviewSource> sources;  // one for a page; for a sheet its pages in cell order (fewer on the last)
    PreviewSource firstOutputPage; // sheets: every sheet takes its size from the output's first page
    MergeOptions options;          // the layout options and the image resolution
    QString renderFile;            // where PDF pages are rendered before they are read back
};

struct PreviewPicture
{
    QImage canvas;     // kPreviewCanvasWidth x kPreviewCanvasHeight; null when the job was abandoned
    QRectF pageFrame;  // where the output page (or sheet) lies on the canvas
    QSizeF pagePoints; // that page's size in points; empty when it is not known
    int renderedPdfPages = 0;
};

// Draws the job's page or sheet. Runs on any thread: it makes its own engine instance and touches no widget.
// `abandon` is asked between pages; when it answers true the work stops and a null canvas comes back.
PreviewPicture composePreview(const PreviewJob& job, const std::function<bool()>& abandon = {});

// The page number as the output writes it (merge/pagenumbering.h): the options' font at their size, colour and
// position. `frame` is where the page of `pagePoints` lies on the canvas. Uses fonts: call it on the interface thread.
void drawPageNumber(QImage& canvas, const QRectF& frame, const QSizeF& pagePoints, const MergeOptions& options,
                    const QString& text);

// The text the output writes on page (or sheet) `current` of the output, or a null string when that page gets no
// number.
QString pageNumberText(const MergeOptions& options, int current);

// The installed font that looks nearest to standard font `index` (in the order of standardFontNames()). Uses
// fonts: call it on the interface thread.
QFont standardFontLook(int index);
