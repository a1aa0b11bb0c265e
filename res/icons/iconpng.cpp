// Renders the program's icon at the sizes desktops look for in the hicolor theme:
//     vellumo-iconpng icon.svg folder size...
// writes folder/<size>x<size>/apps/<name of the SVG>.png for each size.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // At least one size must follow the SVG and the folder.
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: vellumo-iconpng <icon.svg> <folder> <size>...\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // completeBaseName drops only the last suffix, so "icon.svg" becomes "icon.png" and
    // "app.icon.svg" becomes "app.icon.png".
    const QString name = QFileInfo(args.at(1)).completeBaseName() + QStringLiteral(".png");
    for (const QString& sizeText : args.mid(3)) {
        bool ok = false;
        const int size = sizeText.toInt(&ok);
        // Sizes are checked one at a time, so a bad size stops with code 2 after the earlier sizes
        // are already written.
        if (!ok || size <= 0 || size > 1024) {
            std::fprintf(stderr, "not an icon size: %s\n", qPrintable(sizeText));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The transparent fill keeps any area the SVG leaves unpainted see-through.
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        // Both %1 take the size, so folder "out" with size 48 gives "out/48x48/apps".
        const QString folder = args.at(2) + QStringLiteral("/%1x%1/apps").arg(size);
        QSaveFile target(folder + QLatin1Char('/') + name);
        if (!QDir().mkpath(folder) || !target.open(QIODevice::WriteOnly) || !image.save(&target, "PNG") ||
            !target.commit()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(target.fileName()));
            return 1;
        }
    }
    return 0;
}
