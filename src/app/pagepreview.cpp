/*
 * Ties the main view's page field, page buttons and Output Preview toggle to a PreviewRenderer
 * that draws pictures away from the interface thread. With the toggle off, the field picks a page
 * of the first selected list row. With it on, planOutputPages fills m_map and the field numbers
 * contents pages first, then the planned pages or the grid sheets. Every render goes through
 * request, which records the renderer's request number together with the texts to draw.
 * onPictureReady then shows only the picture carrying that number. The m_inPageText flag stops
 * text this class writes into the field from being handled as typing.
 */
#include "app/pagepreview.h"

#include "app/contentspreview.h"
#include "app/filelistmodel.h"
#include "app/mainview.h"
#include "app/previewrenderer.h"
#include "app/userprompts.h"
#include "controls/filetableview.h"
#include "controls/iconbutton.h"
#include "controls/pagepicture.h"
#include "filelist/passwordunlock.h"
#include "merge/contentspage.h"
#include "merge/pagelayoutgeometry.h"
#include "pdf/pdfcomponent.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>

PagePreview::PagePreview(MainView& view, MergeFileList& items, const MergeOptions& options, UserPrompts& prompts,
                         QObject* parent)
    : QObject(parent), m_view(view), m_items(items), m_options(options), m_prompts(prompts)
{
    setObjectName(QStringLiteral("pagePreview"));
    m_renderer = new PreviewRenderer(this);
    connect(m_renderer, &PreviewRenderer::pictureReady, this, &PagePreview::onPictureReady);
    connect(&m_view, &MainView::pageRequested, this, &PagePreview::onPageButton);
    // Text written by setPageText or onPageTextChanged arrives while m_inPageText is set and is
    // ignored here, which stops the handler from calling itself again.
    connect(m_view.pageEdit(), &QLineEdit::textChanged, this, [this] {
        if (!m_inPageText)
            onPageTextChanged();
    });
    // The filter watches the field for FocusOut, so an emptied field can be refilled when the
    // person leaves it.
    m_view.pageEdit()->installEventFilter(this);

    connect(m_view.outputPreviewButton(), &QPushButton::clicked, this, &PagePreview::onOutputPreviewClicked);
    // clicked fires only for the person's own clicks, whereas toggled also fires on setChecked.
    // This lets the reset in onOutputPreviewToggled run however the button is turned off.
    connect(m_view.outputPreviewButton(), &QPushButton::toggled, this, &PagePreview::onOutputPreviewToggled);
    m_view.attachPagePreview(this);
}

PagePreview::~PagePreview() = default;

QString PagePreview::renderFile()
{
    // A path set with setRenderFile takes priority. Otherwise the temporary folder is created on
    // the first call and kept, so later calls return the same path and the folder is removed along
    // with this object.
    if (!m_renderFile.isEmpty())
        return m_renderFile;
    if (!m_temporaryFolder)
        m_temporaryFolder = std::make_unique<QTemporaryDir>();
    return m_temporaryFolder->filePath(QStringLiteral("PDFView.jpg"));
}

bool PagePreview::rendering() const
{
    return m_renderer->busy();
}

bool PagePreview::canShow(int index) const
{
    // Even a valid index is refused while the view's model has no rows.
    if (index < 0 || index >= m_items.size() || m_view.model()->rowCount() == 0)
        return false;
    const MergeFileItem& item = m_items.at(index);
    return item.Accessible && item.StateIcon != MergeFileItem::IconPdfUnreadable;
}

void PagePreview::setPageText(const QString& text, bool apply)
{
    {
        // The rollback sets m_inPageText only around setText and restores it when the block ends.
        // Any handling of the new text then happens only through the explicit call below.
        QScopedValueRollback<bool> guard(m_inPageText, true);
        m_view.pageEdit()->setText(text);
    }
    if (apply)
        onPageTextChanged();
}

qint64 PagePreview::pageValue() const
{
    const QString text = m_view.pageEdit()->text().trimmed();
    bool ok = false;
    // An empty field gives 0. A digit string that overflows qint64, such as twenty 9s, makes
    // toLongLong fail and is read as INT_MAX, which the callers then clamp to the page count.
    const qint64 value = text.toLongLong(&ok);
    if (ok)
        return value;
    // Only digits can be typed: a number too long to read is larger than any page count.
    return text.isEmpty() ? 0 : std::numeric_limits<int>::max();
}

void PagePreview::showItemPreview(int index)
{
    if (canShow(index)) {
        setPageText(QStringLiteral("1"), false);
        renderPage(index, 1);
        const int pages = m_items.at(index).FilePageCount;
        // A page count below 1 is shown as "/0".
        m_view.pageLabel()->setText(QStringLiteral("/%1").arg(pages < 1 ? 0 : pages));
    } else {
        setPageText(QStringLiteral("0"), false);
        clearPicture();
        m_view.pageLabel()->setText(QStringLiteral("/0"));
    }
}

void PagePreview::onPageButton(int step)
{
    // -2 goes to the first page and -1 to the previous one, never below 0. 1 goes to the next
    // page, capped so the field never passes INT_MAX: for example, 5 becomes 6. 2 goes to the last
    // page.
    switch (step) {
    case -2:
        setPageText(QStringLiteral("1"), true);
        break;
    case -1:
        setPageText(QString::number(std::max<qint64>(pageValue() - 1, 0)), true);
        break;
    case 1:
        setPageText(QString::number(std::min<qint64>(pageValue(), std::numeric_limits<int>::max() - 1) + 1), true);
        break;
    case 2: {
        int last = 0;
        if (m_outputOn) {
            last = m_total;
        } else {
            const int row = m_view.firstSelectedRow();
            // The last page is 0 when no accessible row is selected, and a negative page count is
            // also treated as 0.
            if (row >= 0 && row < m_items.size() && m_items.at(row).Accessible)
                last = std::max(m_items.at(row).FilePageCount, 0);
        }
        setPageText(QString::number(last), true);
        break;
    }
    default:
        break;
    }
}

void PagePreview::onPageTextChanged()
{
    // Clamping below rewrites the field, and the guard keeps those rewrites from starting this
    // handler a second time.
    QScopedValueRollback<bool> guard(m_inPageText, true);
    QLineEdit* edit = m_view.pageEdit();
    const bool empty = edit->text().trimmed().isEmpty();
    if (m_outputOn) {
        // An empty field is left alone, so the person can clear it and type. FocusOut fills it in
        // later.
        if (empty)
            return;
        qint64 page = pageValue();
        // With 7 output pages, typing 12 sets the field to 7 and shows page 7. Typing 0 changes it
        // to 1, or clears the picture if there are no pages at all.
        if (page > m_total) {
            page = m_total;
            edit->setText(QString::number(page));
        }
        if (page >= 1) {
            renderOutputPage(int(page));
        } else if (m_total < 1) {
            clearPicture();
        } else {
            edit->setText(QStringLiteral("1"));
            renderOutputPage(1);
        }
        return;
    }
    const int row = m_view.firstSelectedRow();
    // A missing, locked or unreadable row gives an empty picture and "0".
    if (!canShow(row)) {
        clearPicture();
        edit->setText(QStringLiteral("0"));
        return;
    }
    if (empty)
        return;
    qint64 page = pageValue();
    const int count = m_items.at(row).FilePageCount;
    // The value is clamped into the range 1 to the count. With 3 pages, 9 becomes 3 and 0 becomes
    // 1. With a count of 0, the result is still 1.
    if (page > count) {
        page = count;
        edit->setText(QString::number(page));
    }
    if (page < 1) {
        page = 1;
        edit->setText(QStringLiteral("1"));
    }
    renderPage(row, int(page));
}

bool PagePreview::eventFilter(QObject* watched, QEvent* event)
{
    // A field left empty shows the first page. (The cast fails while the field is being destroyed.)
    if (event->type() == QEvent::FocusOut) {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && edit == m_view.pageEdit() && edit->text().trimmed().isEmpty())
            setPageText(QStringLiteral("1"), true);
    }
    // The event is always passed on, so the field still handles losing focus in its usual way.
    return QObject::eventFilter(watched, event);
}

int PagePreview::cellsPerSheet() const
{
    return pagesPerOutputSheet(m_options);
}

void PagePreview::onOutputPreviewClicked(bool checked)
{
    QPushButton* toggle = m_view.outputPreviewButton();
    // Turning the toggle off goes back to the first selected row's own page. If nothing is
    // selected, row -1 gives the empty "0" state.
    if (!checked) {
        const int row = m_view.firstSelectedRow();
        if (row >= 0)
            m_view.selectAndFocusRow(row);
        showItemPreview(row);
        m_view.listView()->setFocus();
        return;
    }

    // The first inaccessible entry blocks Output Preview. Unchecking the toggle here also runs the
    // reset in onOutputPreviewToggled.
    int locked = -1;
    for (qsizetype i = 0; i < m_items.size() && m_view.model()->rowCount() > 0; ++i) {
        if (!m_items.at(i).Accessible) {
            locked = int(i);
            break;
        }
    }
    if (locked >= 0) {
        m_view.selectAndFocusRow(locked);
        m_view.listView()->setFocus();
        toggle->setChecked(false);
        if (m_prompts.askYesNo(&m_view, tr("%1 Do you want to enter its password now?").arg(lockedFileText())))
            emit passwordCommandRequested();
        return;
    }

    // This placeholder label is shown while planOutputPages runs.
    m_view.pageLabel()->setText(QStringLiteral("/     "));
    // planOutputPages fills m_map with one entry per planned output page and returns how many
    // there are.
    int total = planOutputPages(m_items, m_options, m_map);
    m_outputOn = true;
    // The sheets as the output arranges them: every cell of the grid takes a page.
    m_sheetMode = pageLayoutRebuildsPages(m_options) && m_options.layoutType != LayoutMode::Scaling;
    if (m_sheetMode) {
        const int perSheet = cellsPerSheet();
        // This rounds up to whole sheets. For example, 10 pages at 4 per sheet gives (10+3)/4 = 3
        // sheets, the last one holding 2.
        total = (total + perSheet - 1) / perSheet;
    }
    m_contentsPages = plannedContentsPages(m_items, m_options, m_map);
    // Contents pages come first in the numbering. For example, 2 contents pages and 3 sheets give
    // a total of 5.
    m_total = total + m_contentsPages;
    m_current = 0;
    m_view.pageLabel()->setText(QStringLiteral("/%1").arg(m_total));
    // Applying the text renders page 1 straight away. With a total of 0, "0" makes
    // onPageTextChanged clear the picture instead.
    setPageText(m_total > 0 ? QStringLiteral("1") : QStringLiteral("0"), true);
}

void PagePreview::onOutputPreviewToggled(bool on)
{
    if (on)
        return;
    // However it was switched off (by the person, a click on the list, new contents, new options).
    m_outputOn = false;
    m_sheetMode = false;
    m_contentsPages = 0;
    m_total = 0;
    m_current = 0;
}

PreviewSource PagePreview::sourceFor(int itemIndex, int page) const
{
    PreviewSource source;
    // The two padding values are special entry numbers rather than list rows. Any other
    // out-of-range index returns the PreviewSource unchanged from its default.
    if (itemIndex == PlannedPage::BlankPaddingPage) {
        source.kind = PreviewSource::Kind::Blank;
    } else if (itemIndex == PlannedPage::PaddingPdfPage) {
        source.kind = PreviewSource::Kind::Pdf;
        source.path = m_options.paddingFile;
        source.password = m_options.paddingFilePassword;
        source.page = page;
    } else if (itemIndex >= 0 && itemIndex < m_items.size()) {
        const MergeFileItem& item = m_items.at(itemIndex);
        source.path = item.FilePath;
        // Told apart by name as when the file was added: the row image of an image changes while it is merged.
        if (item.FilePath.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            source.kind = PreviewSource::Kind::Pdf;
            source.password = item.FilePassword;
            source.page = page;
        } else {
            source.kind = PreviewSource::Kind::Image;
            source.page = page;
        }
    }
    return source;
}

void PagePreview::renderPage(int itemIndex, int page)
{
    // -1 means no row is selected.
    if (itemIndex == -1) {
        clearPicture();
        return;
    }
    PreviewJob job;
    job.sources = {sourceFor(itemIndex, page)};
    job.options = m_options;
    // Padding entries have no list row, so their description carries an empty name.
    const QString name = itemIndex >= 0 && itemIndex < m_items.size() ? m_items.at(itemIndex).FileName : QString();
    request(std::move(job), QString(), tr("Page %1 of %2").arg(page).arg(name));
}

void PagePreview::renderOutputPage(int shown)
{
    m_current = shown;
    PreviewJob job;
    job.options = m_options;
    QString description;
    // The contents are laid out again on every call. If shown has no matching sheet, value()
    // returns an empty ContentsSheet. The selection is emptied because contents pages come from no
    // row.
    if (shown <= m_contentsPages) {
        // The merge writes the contents on blank pages of the default size, laid out as here.
        job.sources = {PreviewSource{}};
        job.sources.first().kind = PreviewSource::Kind::Blank;
        const QList<ContentsSheet> sheets =
            layOutContents(plannedContentsRows(m_items, m_options, m_map), contentsHeading(),
                           PdfComponent::DefaultPageWidth, PdfComponent::DefaultPageHeight, &contentsPreviewTextWidth);
        request(std::move(job), QString(), tr("Contents, page %1 of %2 of the output").arg(shown).arg(m_total),
                sheets.value(shown - 1));
        m_view.selectRows({});
        return;
    }
    // The planned pages or sheets, and the numbers printed on them, come after the contents.
    const int page = shown - m_contentsPages;
    if (m_sheetMode) {
        const int perSheet = cellsPerSheet();
        job.layout = PreviewJob::Layout::Sheet;
        if (!m_map.isEmpty())
            job.firstOutputPage = sourceFor(m_map.first().entry, m_map.first().page);
        // Sheet p takes map entries perSheet*(p-1) up to perSheet*p-1. With 4 per sheet, sheet 2
        // takes entries 4 to 7, and the last sheet may take fewer.
        for (qsizetype i = qsizetype(perSheet) * (page - 1); i < m_map.size() && i < qsizetype(perSheet) * page; ++i)
            job.sources.append(sourceFor(m_map.at(i).entry, m_map.at(i).page));
        description = tr("Sheet %1 of %2 of the output").arg(shown).arg(m_total);
    } else {
        if (page < 1 || page > m_map.size()) {
            clearPicture();
            return;
        }
        const PlannedPage& entry = m_map.at(page - 1);
        job.sources = {sourceFor(entry.entry, entry.page)};
        const MergeOptions& o = m_options;
        // The scaled layout is used only when the scale is positive and no margin is negative.
        // Otherwise the page is drawn without a layout set here.
        const bool usable =
            o.scalePercent > 0 && o.leftMargin >= 0 && o.topMargin >= 0 && o.rightMargin >= 0 && o.bottomMargin >= 0;
        if (o.layoutType == LayoutMode::Scaling && pageLayoutRebuildsPages(o) && usable)
            job.layout = PreviewJob::Layout::ScaledPage;
        description = tr("Page %1 of %2 of the output").arg(shown).arg(m_total);
    }
    // The page number is worked out from the planned page, so the contents pages do not count
    // towards it.
    request(std::move(job), pageNumberText(m_options, page), description);
    selectSourceRows(page);
}

void PagePreview::selectSourceRows(int page)
{
    QList<int> rows;
    qsizetype first = page - 1;
    qsizetype last = page - 1;
    if (m_sheetMode) {
        // In sheet mode, the rows are those of every cell on the sheet, with the end clipped to
        // the map. For example, 4 per sheet on sheet 3 gives entries 8 to 11.
        first = qsizetype(cellsPerSheet()) * (page - 1);
        last = std::min(first + cellsPerSheet(), m_map.size()) - 1;
    }
    for (qsizetype i = std::max<qsizetype>(first, 0); i <= last && i < m_map.size(); ++i) {
        const int row = m_map.at(i).entry;
        // Padding entries have negative numbers and select no row. A row that supplies several
        // pages is listed only once.
        if (row >= 0 && !rows.contains(row))
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    m_view.selectRows(rows);
    if (!rows.isEmpty())
        m_view.listView()->scrollTo(m_view.model()->index(rows.first(), 0));
}

void PagePreview::clearPicture()
{
    m_renderer->cancel();
    // After this, onPictureReady compares arriving pictures with 0 rather than with the cancelled
    // request's number.
    m_requested = 0;
    m_view.picture()->clear();
    m_view.picture()->unsetCursor();
    m_view.picture()->setAccessibleDescription(QString());
    emit pictureShown();
}

void PagePreview::request(PreviewJob job, const QString& numberText, const QString& description,
                          const ContentsSheet& contents)
{
    job.renderFile = renderFile();
    m_numberText = numberText;
    m_contents = contents;
    // The options and texts are copied at request time, so the picture that arrives is finished
    // with the values it was asked for, even if the shared options change in the meantime.
    m_numberOptions = m_options;
    m_description = description;
    m_view.picture()->setCursor(Qt::BusyCursor);
    m_requested = m_renderer->request(std::move(job));
}

void PagePreview::onPictureReady(std::uint64_t number, const PreviewPicture& picture)
{
    // Pictures from older requests are dropped, so only the latest one asked for reaches the view.
    if (number != m_requested)
        return;
    // The page number and the contents text are drawn onto a copy of the canvas, leaving the
    // renderer's picture unchanged.
    QImage canvas = picture.canvas;
    drawPageNumber(canvas, picture.pageFrame, picture.pagePoints, m_numberOptions, m_numberText);
    drawContentsSheet(canvas, picture.pageFrame, picture.pagePoints, m_contents);
    m_view.picture()->setImage(canvas);
    m_view.picture()->unsetCursor();
    m_view.picture()->setAccessibleDescription(m_description);
    emit pictureShown();
}
