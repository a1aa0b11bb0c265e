#pragma once

#include "merge/contentslayout.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

// The contents pages as the preview shows them: laid out as the merge lays them out, in the installed fonts
// nearest to the ones the merge writes. Uses fonts: call these on the interface thread.

// Width of a text of the contents in points, in those fonts.
double contentsPreviewTextWidth(const QString& text, double size, bool heading);

// Draws `sheet` onto the page of `pagePoints` that lies at `frame` on `canvas`.
void drawContentsSheet(QImage& canvas, const QRectF& frame, const QSizeF& pagePoints, const ContentsSheet& sheet);
