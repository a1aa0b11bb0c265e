#include "app/previewcomposer.h"

#include "merge/pagelayoutgeometry.h"
#include "merge/pagenumbering.h"
#include "merge/standardfontindex.h"
#include "pdf/pdfcomponent.h"
#include "platform/previewimagefile.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLockFile>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// The size of the blank page a new document starts with, which padding pages take.
const QSizeF kBlankPagePoints(PdfComponent::DefaultPageWidth, PdfComponent::DefaultPageHeight);
// A picture never needs more pixels than twice the place it is drawn into.
constexpr double kOversampling = 2.0;

QRectF canvasRect()
{
    return QRectF(0, 0, kPreviewCanvasWidth, kPreviewCanvasHeight);
}

// Fits a picture of `picture` pixels into `destination` with its proportions kept, centred.
QRect keepAspect(const QRect& destination, const QSize& picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return destination;
    const qint64 w = destination.width();
    const qint64 h = destination.height();
    // Compared across multiplied sides: the quotients of the two ratios, without rounding.
    if (w * picture.height() < h * picture.width()) {
        const int height = int(w * picture.height() / picture.width());
        return QRect(destination.left(), destination.top() + (destination.height() - height) / 2, int(w), height);
    }
    const int width = int(h * picture.width() / picture.height());
    return QRect(destination.left() + (destination.width() - width) / 2, destination.top(), width, int(h));
}

// Where a page of `points` lies on the canvas: with its proportions kept, centred.
QRect pageFrameFor(const QSizeF& points)
{
    const QRect whole = canvasRect().toRect();
    if (points.width() <= 0 || points.height() <= 0)
        return whole;
    return keepAspect(whole, QSize(std::max(1, int(std::lround(points.width() * 16))),
                                   std::max(1, int(std::lround(points.height() * 16)))));
}

QRect toPixels(const QRectF& r)
{
    const int left = int(std::floor(r.left()));
    const int top = int(std::floor(r.top()));
    return QRect(left, top, std::max(1, int(std::lround(r.right())) - left),
                 std::max(1, int(std::lround(r.bottom())) - top));
}

// Maps a placement in page points (origin bottom-left, y up, `top` the upper edge) onto `frame` on the canvas.
QRectF mapPlacement(const Placement& p, const QSizeF& page, const QRectF& frame)
{
    const double sx = frame.width() / page.width();
    const double sy = frame.height() / page.height();
    return QRectF(frame.left() + p.left * sx, frame.top() + (page.height() - p.top) * sy, p.width * sx, p.height * sy);
}

// Opens each file once per picture: a sheet may show many pages of one file.
class SourceReader
{
public:
    explicit SourceReader(const PreviewJob& job) : m_job(job), m_pdf(PdfComponent::create()) {}
    ~SourceReader()
    {
        if (!m_pdf)
            return;
        for (int file : std::as_const(m_renderFiles))
            m_pdf->DACloseFile(file);
    }

    int renderedPdfPages() const { return m_rendered; }

    // The page's size in points as the output takes it; empty when it cannot be told.
    QSizeF pointsOf(const PreviewSource& source)
    {
        switch (source.kind) {
        case PreviewSource::Kind::Blank:
            return kBlankPagePoints;
        case PreviewSource::Kind::Image: {
            const QSize pixels = imageSize(source.path, source.page);
            if (pixels.isEmpty())
                return {};
            // The merge makes one point of every pixel at 300 dots per inch.
            const qint64 dpi = std::max(m_job.options.imageDpi, 1);
            return QSizeF(double(std::max<qint64>(qint64(pixels.width()) * 300 / dpi, 1)),
                          double(std::max<qint64>(qint64(pixels.height()) * 300 / dpi, 1)));
        }
        case PreviewSource::Kind::Pdf: {
            const int document = loadedDocument(source);
            if (document == 0 || m_pdf->SelectDocument(document) != 1 || m_pdf->SelectPage(source.page) != 1)
                return {};
            return QSizeF(m_pdf->PageWidth(), m_pdf->PageHeight());
        }
        case PreviewSource::Kind::Nothing:
            break;
        }
        return {};
    }

    // The page's picture for a place of `place` pixels; null when it cannot be had.
    QImage picture(const PreviewSource& source, const QSize& place)
    {
        if (source.kind == PreviewSource::Kind::Image)
            return readImage(source.path, source.page, place);
        if (source.kind == PreviewSource::Kind::Pdf)
            return renderPdf(source, place);
        return {};
    }

    static QSize imageSize(const QString& path, int page)
    {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        if (!goToImage(reader, page))
            return {};
        QSize size = reader.size();
        if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
            size.transpose();
        return size;
    }

private:
    QString key(const PreviewSource& source) const { return source.path + QChar(0) + source.password; }

    int loadedDocument(const PreviewSource& source)
    {
        if (!m_pdf)
            return 0;
        const QString k = key(source);
        auto found = m_documents.constFind(k);
        if (found != m_documents.constEnd())
            return *found;
        m_pdf->SetAdvancePassword(source.password);
        const int loaded = m_pdf->LoadFromFile(source.path);
        m_pdf->SetAdvancePassword(QString());
        const int document = loaded == 1 ? m_pdf->SelectedDocument() : 0;
        m_documents.insert(k, document);
        return document;
    }

    int renderFile(const PreviewSource& source)
    {
        const QString k = key(source);
        auto found = m_renderFiles.constFind(k);
        if (found != m_renderFiles.constEnd())
            return *found;
        const int file = m_pdf->DAOpenFileReadOnly(source.path, source.password);
        m_renderFiles.insert(k, file);
        return file;
    }

    QImage renderPdf(const PreviewSource& source, const QSize& place)
    {
        if (!m_pdf || m_job.renderFile.isEmpty())
            return {};
        // A page far larger than the picture is rendered at a resolution the picture can show, never at one that
        // would make an image of hundreds of megabytes only to shrink it.
        int dpi = kPreviewDpi;
        const QSizeF points = pointsOf(source);
        if (points.width() > 0 && points.height() > 0) {
            const double fit = std::min(72.0 * kOversampling * std::max(place.width(), 1) / points.width(),
                                        72.0 * kOversampling * std::max(place.height(), 1) / points.height());
            dpi = std::clamp(int(std::floor(fit)), 1, kPreviewDpi);
        }
        const int file = renderFile(source);
        if (file == 0)
            return {};
        const int page = m_pdf->DAFindPage(file, source.page);
        if (page == 0)
            return {};
        // Several windows may share the file: the page is rendered and read back under a lock, so that no window
        // shows a page another one rendered.
        makePreviewImageFolders(m_job.renderFile);
        QLockFile lock(m_job.renderFile + QStringLiteral(".lock"));
        lock.tryLock(10000);
        if (m_pdf->DARenderPageToFile(file, page, PdfRenderFormat::Jpeg, dpi, m_job.renderFile) != 1)
            return {}; // what the file still holds is some earlier page, never this one
        ++m_rendered;
        QImageReader reader(m_job.renderFile);
        reader.setDecideFormatFromContent(true);
        return reader.read();
    }

    // Page `page` (from 1) of a multi-page picture: the merge takes a TIFF's pages in the same order.
    static bool goToImage(QImageReader& reader, int page) { return page <= 1 || reader.jumpToImage(page - 1); }

    static QImage readImage(const QString& path, int page, const QSize& place)
    {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(true);
        if (!goToImage(reader, page))
            return {};
        const QSize stored = reader.size();
        if (stored.isValid()) {
            // Decoded at no more than the picture can show where the format can do that while reading.
            const int limit = int(kOversampling * std::max({place.width(), place.height(), 1}));
            if (stored.width() > limit || stored.height() > limit)
                reader.setScaledSize(stored.scaled(limit, limit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        }
        return reader.read();
    }

    const PreviewJob& m_job;
    std::unique_ptr<PdfComponent> m_pdf;
    QMap<QString, int> m_documents;
    QMap<QString, int> m_renderFiles;
    int m_rendered = 0;
};

void drawPicture(QPainter& painter, const QImage& picture, const QRect& target)
{
    if (picture.isNull() || target.isEmpty())
        return;
    painter.drawImage(target, picture);
}

} // namespace

PreviewPicture composePreview(const PreviewJob& job, const std::function<bool()>& abandon)
{
    PreviewPicture result;
    QImage canvas(kPreviewCanvasWidth, kPreviewCanvasHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    result.pageFrame = canvasRect();
    SourceReader reader(job);
    const auto abandoned = [&abandon] { return abandon && abandon(); };
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect whole = canvasRect().toRect();

        if (job.layout == PreviewJob::Layout::Sheet) {
            // The sheet as the output lays it out, in its proportions as any page is.
            QSizeF first = reader.pointsOf(job.firstOutputPage);
            if (first.isEmpty())
                first = kBlankPagePoints;
            std::optional<SheetLayout> sheet = planSheet(job.options, first);
            if (!sheet) {
                // Margins that leave no room: the cells share the sheet without them.
                MergeOptions bare = job.options;
                bare.leftMargin = bare.topMargin = bare.rightMargin = bare.bottomMargin = 0;
                bare.gutterX = bare.gutterY = 0;
                sheet = planSheet(bare, first);
            }
            if (sheet) {
                result.pagePoints = sheet->sheet;
                result.pageFrame = pageFrameFor(sheet->sheet);
                for (qsizetype i = 0; i < job.sources.size() && i < sheet->cells.size(); ++i) {
                    if (abandoned())
                        return {};
                    const PreviewSource& source = job.sources.at(i);
                    const QSizeF points = reader.pointsOf(source);
                    if (points.isEmpty())
                        continue;
                    QRect target =
                        toPixels(mapPlacement(fitInCell(points, sheet->cells.at(i)), sheet->sheet, result.pageFrame));
                    const QImage picture = reader.picture(source, target.size());
                    if (source.kind == PreviewSource::Kind::Image)
                        target = keepAspect(target, picture.size());
                    drawPicture(painter, picture, target);
                }
            }
        } else if (!job.sources.isEmpty()) {
            const PreviewSource& source = job.sources.first();
            const QSizeF points = reader.pointsOf(source);
            if (source.kind != PreviewSource::Kind::Nothing)
                result.pagePoints = points;
            QImage picture;
            QRect frame = pageFrameFor(points);
            if (source.kind == PreviewSource::Kind::Image) {
                picture = reader.picture(source, whole.size());
                const QSize pixels = SourceReader::imageSize(source.path, source.page);
                frame = keepAspect(whole, pixels.isValid() ? pixels : picture.size());
            }
            result.pageFrame = frame;
            QRect target = frame;
            if (job.layout == PreviewJob::Layout::ScaledPage && !points.isEmpty()) {
                const Placement placed = placeScaledPage(
                    job.options.scalePosition, points, job.options.scalePercent / 100.0, marginsInPoints(job.options));
                target = toPixels(mapPlacement(placed, points, frame));
                painter.setClipRect(frame);
            }
            if (source.kind == PreviewSource::Kind::Pdf)
                picture = reader.picture(source, target.size());
            drawPicture(painter, picture, target);
        }
    }
    result.canvas = canvas;
    result.renderedPdfPages = reader.renderedPdfPages();
    return result;
}

QString pageNumberText(const MergeOptions& options, int current)
{
    return PageNumbering(options).textOfPage(current);
}

QFont standardFontLook(int index)
{
    QFont font;
    if (index < 0)
        return font;
    if (index < 4) {
        font.setFamilies(
            {QStringLiteral("Courier"), QStringLiteral("Nimbus Mono PS"), QStringLiteral("Liberation Mono")});
        font.setStyleHint(QFont::TypeWriter);
    } else if (index < 8) {
        font.setFamilies(
            {QStringLiteral("Helvetica"), QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans")});
        font.setStyleHint(QFont::Helvetica);
    } else if (index < 12) {
        font.setFamilies({QStringLiteral("Times"), QStringLiteral("Nimbus Roman"), QStringLiteral("Liberation Serif")});
        font.setStyleHint(QFont::Times);
    } else {
        font.setFamily(index == 12 ? QStringLiteral("Symbol") : QStringLiteral("ZapfDingbats"));
    }
    const QString name = standardFontNames().value(index);
    font.setBold(name.contains(QStringLiteral("Bold")));
    font.setItalic(name.contains(QStringLiteral("Oblique")) || name.contains(QStringLiteral("Italic")));
    return font;
}

namespace {

// A font of the fourteen standard names, or the installed family, as near as this system has it.
std::optional<QFont> numberFont(const MergeOptions& options)
{
    const bool unnamed = options.numberFont.trimmed().isEmpty();
    if (!unnamed && !options.isStandardFont) {
        // The output cannot embed a font that is not installed and writes no numbers then.
        if (!QFontDatabase::hasFamily(options.numberFont))
            return std::nullopt;
        return QFont(options.numberFont);
    }
    const int index = unnamed ? 0 : ::standardFontIndex(options.numberFont);
    if (index < 0)
        return std::nullopt;
    return standardFontLook(index);
}

} // namespace

void drawPageNumber(QImage& canvas, const QRectF& frame, const QSizeF& pagePoints, const MergeOptions& options,
                    const QString& text)
{
    if (text.isNull() || canvas.isNull() || !(pagePoints.width() > 0 && pagePoints.height() > 0) || frame.isEmpty())
        return;
    const qint64 size = pageNumberTextSize(options);
    if (size <= 0)
        return;
    std::optional<QFont> font = numberFont(options);
    if (!font)
        return;
    // Drawn in page points, so the number grows and stretches with the page it sits on.
    font->setPixelSize(int(std::min<qint64>(size, 100000)));
    const double width = pagePoints.width();
    const double height = pagePoints.height();
    const double textWidth = QFontMetricsF(*font).horizontalAdvance(text);
    const double left = pageNumberLeft(options.numberPosition, width, textWidth);

    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(frame);
    painter.translate(frame.topLeft());
    painter.scale(frame.width() / width, frame.height() / height);
    painter.setFont(*font);
    const RgbColour colour = unpackColour(options.fontColor);
    painter.setPen(QColor(colour.red, colour.green, colour.blue));
    painter.drawText(QPointF(left, height - pageNumberBaseline(height)), text);
}
