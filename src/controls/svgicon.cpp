/*
 * Draws SVG files as icon pixmaps at the exact pixel size requested. The bytes of each file are
 * read once per path and kept. renderSvg swaps the word currentColor for the palette colour of the
 * icon mode, fits the picture centred into the pixels and, for the disabled mode, greys and fades
 * it. SvgIconEngine feeds QIcon from renderSvg and keeps each result in QPixmapCache, while
 * svgIconPixmap renders directly without that cache.
 */
#include "controls/svgicon.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

QByteArray loadSvg(const QString& path)
{
    // Keyed by path; a file that cannot be opened is stored as empty too, so it is not read again.
    static QHash<QString, QByteArray> cache;
    auto found = cache.constFind(path);
    if (found != cache.constEnd())
        return *found;
    QFile file(path);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    cache.insert(path, data);
    return data;
}

QColor outlineColor(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    if (mode == QIcon::Disabled)
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    if (mode == QIcon::Selected)
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QImage renderSvg(const QByteArray& svg, const QSize& pixelSize, QIcon::Mode mode)
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (svg.isEmpty() || pixelSize.isEmpty())
        return image;
    QByteArray themed = svg;
    // Every currentColor becomes the mode's colour as #rrggbb before the text is parsed.
    themed.replace("currentColor", outlineColor(mode).name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(themed);
    if (!renderer.isValid())
        return image;
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixel loop below writes to it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Keep the picture's proportions and centre it in the square it is given.
        QSizeF box = renderer.defaultSize();
        if (box.isEmpty())
            box = QSizeF(pixelSize);
        // A 24x16 picture in a 32x32 square becomes 32x21.33, drawn from y 5.33.
        box.scale(QSizeF(pixelSize), Qt::KeepAspectRatio);
        const QRectF target((pixelSize.width() - box.width()) / 2, (pixelSize.height() - box.height()) / 2, box.width(),
                            box.height());
        renderer.render(&painter, target);
    }
    if (mode == QIcon::Disabled) {
        // Wash the accents out and fade the whole picture, the way disabled commands look elsewhere.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = line[x];
                const int a = qAlpha(p);
                if (a == 0)
                    continue;
                const int grey = qGray(p);
                // For a = 200 and grey 100: the new alpha is 90, and the stored grey is 100 * 90 /
                // 200 = 45.
                const int fadedAlpha = a * 45 / 100;
                // Premultiplied: scale the colour with the alpha it is stored against.
                const int g = a ? grey * fadedAlpha / a : 0;
                line[x] = qRgba(g, g, g, fadedAlpha);
            }
        }
    }
    return image;
}

class SvgIconEngine : public QIconEngine
{
public:
    explicit SvgIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Renders at the physical pixel size, then marks the pixmap with the ratio so that it
        // covers rect in logical units.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = pixmap(rect.size() * ratio, mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The colour is part of the key, so a palette change makes new pixmaps rather than reusing
        // ones in the old colour; the state is not part of the key and does not change the
        // picture.
        const QString key = QStringLiteral("vellumo-svg:%1:%2x%3:%4:%5")
                                .arg(m_path)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode))
                                .arg(outlineColor(mode).rgba());
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            return cached;
        cached = QPixmap::fromImage(renderSvg(loadSvg(m_path), size, mode));
        QPixmapCache::insert(key, cached);
        return cached;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine* clone() const override { return new SvgIconEngine(m_path); }

    QString key() const override { return QStringLiteral("VellumoSvgIconEngine"); }

    // A missing or unreadable file counts as a null icon.
    bool isNull() override { return loadSvg(m_path).isEmpty(); }

private:
    QString m_path;
};

} // namespace

QIcon svgIcon(const QString& resourcePath)
{
    return QIcon(new SvgIconEngine(resourcePath));
}

QPixmap svgIconPixmap(const QString& resourcePath, const QSize& size, QIcon::Mode mode, qreal devicePixelRatio)
{
    // QSize times a ratio is rounded: 16x16 at 1.5 renders 24x24. This path does not use
    // QPixmapCache.
    QPixmap pm = QPixmap::fromImage(renderSvg(loadSvg(resourcePath), size * devicePixelRatio, mode));
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}
