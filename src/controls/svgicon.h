#pragma once

#include <QIcon>
#include <QString>

// Icons drawn from our SVG pictures at the exact size and pixel ratio asked for, so they stay sharp at any
// scale. A picture's outline is written as "currentColor" and takes the palette's text colour, which keeps it
// readable on light and dark palettes; the disabled look is the same picture in the disabled text colour with
// its accent colours washed out.
QIcon svgIcon(const QString& resourcePath);

// The pixmap of an icon in one mode, at a size in device-independent pixels and a device pixel ratio.
QPixmap svgIconPixmap(const QString& resourcePath, const QSize& size, QIcon::Mode mode, qreal devicePixelRatio = 1.0);
