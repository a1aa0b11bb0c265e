/*
 * Lays out the file list beside a side panel that holds the page picture, page navigation, an
 * Output Preview switch and the merge button, and keeps the command state in step with the list.
 * ComputeListState turns the list and its first selected row into a ListState, which
 * updateStatusAndCommands stores and emits on every selection change and refill. Moves reorder
 * rows through the model one step at a time and carry the selection with them. m_programSelecting
 * marks selection changes made by code, so those changes do not turn the output preview off. Every
 * child gets a fixed offset from the right or bottom edge on each resize, and page buttons emit
 * only relative steps.
 */
#include "app/quiltraview.h"

#include "app/filelistmodel.h"
#include "app/pagepreview.h"
#include "controls/buttonst.h"
#include "controls/mylistctrl.h"
#include "controls/myshowimagestatic.h"
#include "controls/svgicon.h"
#include "filelist/rowtexts.h"

#include <QEvent>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>

namespace {

// Height over width of a page in the picture.
constexpr double kPageAspect = 1.4256734;
// Width of the side column. The list ends 3 pixels before it, at w - 233.
constexpr int kSideWidth = 230;

} // namespace

// Zero rows return with only the count text set. A first selection out of range, including -1,
// leaves every item flag false. Example: with three rows and row 2 selected, canMoveUp is true and
// canMoveDown is false. When the item's Accessible is 0, both password and mergeMethod are true.
// Otherwise password is false, and mergeMethod is true unless the method type is NotAvailable.
ListState ComputeListState(const MergeFileList& list, int firstSelected)
{
    ListState state;
    state.rowCount = int(list.size());
    state.countText = QStringLiteral("Total %1 Items").arg(state.rowCount);
    if (state.rowCount == 0)
        return state;
    state.listNotEmpty = true;
    if (firstSelected < 0 || firstSelected >= state.rowCount)
        return state;
    const CMergeFileItem& item = list.at(firstSelected);
    state.firstSelected = firstSelected;
    state.selectedText = item.FileName;
    state.itemSelected = true;
    state.canMoveUp = firstSelected != 0;
    state.canMoveDown = firstSelected != state.rowCount - 1;
    if (item.Accessible != 0) {
        state.password = false;
        state.mergeMethod = item.Method.Type != MergeMethodType::NotAvailable;
    } else {
        state.password = true;
        state.mergeMethod = true;
    }
    return state;
}

// Uses only the client size and constants, so every rectangle is a fixed offset from the right or
// bottom edge and nothing here depends on the widgets.
CQuiltraView::Layout CQuiltraView::layoutFor(const QSize& client)
{
    const int w = client.width();
    const int h = client.height();
    Layout l;
    // Clamped at 0 on narrow windows. Example: a width of 800 gives a list 567 wide, while the
    // panel starts at 570.
    l.list = QRect(0, 0, std::max(0, w - 233), h);
    // The panel stops 53 pixels above the bottom, where the 50-high merge button sits.
    l.sidePanel = QRect(w - kSideWidth, 0, kSideWidth, std::max(0, h - 53));
    l.pageBar = QRect(w - kSideWidth, h - 83, kSideWidth, 30);
    l.firstPage = QRect(w - 227, h - 80, 20, 24);
    l.previousPage = QRect(w - 204, h - 80, 20, 24);
    l.pageEdit = QRect(w - 153, h - 77, 35, 21);
    l.pageLabel = QRect(w - 115, h - 74, 66, 18);
    l.nextPage = QRect(w - 46, h - 80, 20, 24);
    l.lastPage = QRect(w - 23, h - 80, 20, 24);
    l.merge = QRect(w - 215, h - 50, 200, 50);
    l.outputPreview = QRect(w - 85, 0, 85, 20);

    // The page keeps its proportions inside the box above the page controls.
    const int boxLeft = w - 227;
    const int boxTop = 3;
    const int boxWidth = 224;
    const int boxHeight = std::max(0, (h - 86) - boxTop);
    // A box taller than a page fills its width. Example: h = 600 gives boxHeight 594; 594/224 ≈
    // 2.65 > 1.4257, so the picture is 224 wide and int(224 × 1.4256734) = 319 high, with top 3 +
    // (594 − 319)/2 = 140.
    if (double(boxHeight) / boxWidth > kPageAspect) {
        const int pictureHeight = int(boxWidth * kPageAspect);
        l.picture = QRect(boxLeft, boxTop + (boxHeight - pictureHeight) / 2, boxWidth, pictureHeight);
    } else {
        // Otherwise the height fills the box. Example: h = 300 gives boxHeight 211 and width
        // int(211 / 1.4256734) = 148, centred 38 pixels in. A boxHeight of 0 gives an empty
        // picture.
        const int pictureWidth = int(boxHeight / kPageAspect);
        l.picture = QRect(boxLeft + (boxWidth - pictureWidth) / 2, boxTop, pictureWidth, boxHeight);
    }
    return l;
}

CQuiltraView::CQuiltraView(MergeFileList& list, QWidget* parent) : QWidget(parent), m_items(list)
{
    setObjectName(QStringLiteral("quiltraView"));
    m_model = new FileListModel(list, this);

    m_list = new CMyListCtrl(this);
    connect(m_list, &CMyListCtrl::filesDropped, this, &CQuiltraView::filesDropped);
    m_list->setObjectName(QStringLiteral("fileList"));
    m_list->setAccessibleName(tr("Files to merge"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setIconSize(QSize(16, 16));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are whole: Tab leaves the list for the side panel instead of walking its cells.
    m_list->setTabKeyNavigation(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->verticalHeader()->hide();
    // Row height follows the font, leaving 8 pixels of spacing at any font size.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_list->setColumnWidth(column, FileListModel::defaultColumnWidth(column));
    // The selection stays visible while another control has the focus.
    QPalette listPalette = m_list->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        listPalette.setColor(QPalette::Inactive, role, listPalette.color(QPalette::Active, role));
    m_list->setPalette(listPalette);

    m_sidePanel = new QFrame(this);
    m_sidePanel->setObjectName(QStringLiteral("sidePanel"));
    m_sidePanel->setFrameShape(QFrame::StyledPanel);
    m_sidePanel->setFrameShadow(QFrame::Sunken);
    m_sidePanel->setAutoFillBackground(true);
    QPalette sidePalette = m_sidePanel->palette();
    sidePalette.setColor(QPalette::Window, sidePalette.color(QPalette::Base));
    m_sidePanel->setPalette(sidePalette);
    // Mouse tracking and the filter let a hover over the panel, with no button held, show the
    // Output Preview switch.
    m_sidePanel->setMouseTracking(true);
    m_sidePanel->installEventFilter(this);

    m_picture = new CMyShowImageStatic(this);
    m_picture->setObjectName(QStringLiteral("pagePicture"));
    m_picture->setAccessibleName(tr("Page preview"));
    m_picture->setMouseTracking(true);
    m_picture->installEventFilter(this);

    m_pageBar = new QFrame(this);
    m_pageBar->setObjectName(QStringLiteral("pageBar"));
    m_pageBar->setAutoFillBackground(true);
    QPalette barPalette = m_pageBar->palette();
    barPalette.setColor(QPalette::Window, barPalette.color(QPalette::Button));
    m_pageBar->setPalette(barPalette);

    auto makePageButton = [this](const QString& text, const QString& name, int step) {
        auto* button = new QPushButton(text, this);
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setObjectName(QStringLiteral("pageButton%1").arg(step));
        button->setFlat(true);
        // Tab-only focus means clicking a page button does not take the focus away from the list.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [this, step] { emit pageRequested(step); });
        return button;
    };
    // The page steps are relative: first, back one, on one, last.
    m_firstPage = makePageButton(QStringLiteral("|<"), tr("First page"), -2);
    m_previousPage = makePageButton(QStringLiteral("<"), tr("Previous page"), -1);
    m_nextPage = makePageButton(QStringLiteral(">"), tr("Next page"), 1);
    m_lastPage = makePageButton(QStringLiteral(">|"), tr("Last page"), 2);

    m_pageEdit = new QLineEdit(QStringLiteral("0"), this);
    m_pageEdit->setObjectName(QStringLiteral("pageNumber"));
    m_pageEdit->setAccessibleName(tr("Page number"));
    m_pageEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only digits pass, but an empty text is allowed, so the field may be empty when read.
    m_pageEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pageEdit));

    m_pageLabel = new QLabel(QStringLiteral("/0"), this);
    m_pageLabel->setObjectName(QStringLiteral("pageCount"));
    m_pageLabel->setAccessibleName(tr("Page count"));
    // The count label is drawn over the page bar and lets the bar's colour show through.
    m_pageLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_pageLabel->setBuddy(m_pageEdit);

    m_outputPreview = new QPushButton(tr("Output Preview"), this);
    m_outputPreview->setObjectName(QStringLiteral("outputPreview"));
    m_outputPreview->setCheckable(true);
    m_outputPreview->setAccessibleName(tr("Output Preview"));
    // Stays hidden until the pointer is over the side panel; updateOutputPreviewVisibility decides
    // that.
    m_outputPreview->hide();
    connect(m_outputPreview, &QPushButton::toggled, this, [this](bool on) {
        // The flag mirrors the checked state for the other handlers. Unchecking from code also
        // emits outputPreviewToggled(false).
        m_outputPreviewOn = on;
        emit outputPreviewToggled(on);
    });

    m_mergeButton = new CButtonST(tr("Merge"), this);
    m_mergeButton->setObjectName(QStringLiteral("mergeButton"));
    m_mergeButton->setAccessibleName(tr("Merge"));
    m_mergeButton->setBitmap(SvgIcon(QStringLiteral(":/icons/merge.svg")), QSize(32, 32));
    m_mergeButton->drawBorder(false);
    QFont mergeFont = m_mergeButton->font();
    mergeFont.setPointSizeF(mergeFont.pointSizeF() * 1.25);
    m_mergeButton->setFont(mergeFont);
    connect(m_mergeButton, &QPushButton::clicked, this, &CQuiltraView::mergeRequested);

    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CQuiltraView::onSelectionChanged);
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click on empty space gives an invalid index and opens nothing.
        if (index.isValid())
            emit openFileRequested();
    });
    // The position arrives in viewport coordinates and is passed on in global ones.
    connect(m_list, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& position) { emit contextMenuRequested(m_list->viewport()->mapToGlobal(position)); });
    // The viewport filter sees left clicks so it can refresh the preview; see eventFilter.
    m_list->viewport()->installEventFilter(this);

    // Tab order: the list, then the side panel from top to bottom.
    setTabOrder(m_list, m_firstPage);
    setTabOrder(m_firstPage, m_previousPage);
    setTabOrder(m_previousPage, m_pageEdit);
    setTabOrder(m_pageEdit, m_nextPage);
    setTabOrder(m_nextPage, m_lastPage);
    setTabOrder(m_lastPage, m_mergeButton);

    setMinimumSize(400, 200);
    // The state starts as if nothing were selected. No stateChanged is emitted until the first
    // update.
    m_state = ComputeListState(m_items, -1);
}

// selectedRows counts only rows whose every column is selected, which whole-row selection keeps
// true. The result is sorted ascending whatever order the rows were picked in, and the moves and
// firstSelectedRow rely on that.
QList<int> CQuiltraView::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    rows.reserve(selected.size());
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CQuiltraView::firstSelectedRow() const
{
    const QList<int> rows = selectedRows();
    // -1 means nothing is selected, which ComputeListState treats as no selection.
    return rows.isEmpty() ? -1 : rows.first();
}

void CQuiltraView::selectRows(const QList<int>& rows)
{
    // The flag marks the selectionChanged this causes as made by code. Out-of-range rows are
    // skipped, and an empty list clears the selection. The current index moves to the last listed
    // row without changing the selection.
    QScopedValueRollback<bool> programMade(m_programSelecting, true);
    QItemSelection selection;
    for (int row : rows) {
        if (row >= 0 && row < m_model->rowCount())
            selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    }
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty() && rows.last() >= 0 && rows.last() < m_model->rowCount())
        m_list->selectionModel()->setCurrentIndex(m_model->index(rows.last(), 0), QItemSelectionModel::NoUpdate);
}

void CQuiltraView::selectAndFocusRow(int row)
{
    // A row out of range leaves the selection as it was.
    if (row < 0 || row >= m_model->rowCount())
        return;
    selectRows({row});
    m_list->scrollTo(m_model->index(row, 0));
}

void CQuiltraView::refill()
{
    {
        // The flag keeps the selection reset that the refill causes away from the output-preview
        // handling in onSelectionChanged. The state is recomputed once, afterwards, from the new
        // list.
        QScopedValueRollback<bool> programMade(m_programSelecting, true);
        m_model->refill();
    }
    updateStatusAndCommands();
    // After a refill the output preview is always off, and no entry's page is shown (-1).
    if (m_outputPreviewOn || m_outputPreview->isChecked()) {
        m_outputPreview->setChecked(false);
        m_outputPreview->hide();
    }
    showItemPreview(-1);
    m_list->setFocus();
}

void CQuiltraView::refreshRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_model->refreshRow(row);
    updateStatusAndCommands();
    m_list->setFocus();
}

void CQuiltraView::updateStatusAndCommands()
{
    m_state = ComputeListState(m_items, firstSelectedRow());
    // Kept so that updateOutputPreviewVisibility applies it again each time the switch is shown.
    m_previewToggleEnabled = m_state.listNotEmpty;
    m_outputPreview->setEnabled(m_previewToggleEnabled);
    emit stateChanged(m_state);
}

void CQuiltraView::onSelectionChanged()
{
    updateStatusAndCommands();
    // Only a selection the user made turns output preview off and shows the first selected file
    // instead. Changes made by code keep the current picture.
    if (!m_programSelecting && m_outputPreviewOn) {
        m_outputPreview->setChecked(false);
        m_outputPreview->hide();
        showItemPreview(firstSelectedRow());
    }
}

void CQuiltraView::moveUpStep()
{
    const QList<int> rows = selectedRows();
    // If the top selected row is already 0, nothing moves, even when lower selected rows could.
    if (rows.isEmpty() || rows.first() == 0)
        return;
    QScopedValueRollback<bool> programMade(m_programSelecting, true);
    QItemSelectionModel* selection = m_list->selectionModel();
    const int lastColumn = m_model->columnCount() - 1;
    // Rows go top to bottom, so a selected row never swaps with another selected row. Example: in
    // [a,b,c,d] with rows 2 and 3 selected, swapping 2 with 1 and then 3 with 2 gives [a,c,d,b],
    // with rows 1 and 2 selected.
    for (int k : rows) {
        m_model->swapRows(k, k - 1);
        // Deselecting k and selecting k - 1 after each swap keeps the selection on the file that
        // moved.
        selection->select(QItemSelection(m_model->index(k, 0), m_model->index(k, lastColumn)),
                          QItemSelectionModel::Deselect);
        selection->select(QItemSelection(m_model->index(k - 1, 0), m_model->index(k - 1, lastColumn)),
                          QItemSelectionModel::Select);
        selection->setCurrentIndex(m_model->index(k - 1, 0), QItemSelectionModel::NoUpdate);
    }
}

void CQuiltraView::moveDownStep()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || rows.last() == m_model->rowCount() - 1)
        return;
    QScopedValueRollback<bool> programMade(m_programSelecting, true);
    QItemSelectionModel* selection = m_list->selectionModel();
    const int lastColumn = m_model->columnCount() - 1;
    // Walked bottom up for the mirror reason: the lowest selected row moves first into the
    // unselected row below it.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int k = *it;
        m_model->swapRows(k, k + 1);
        selection->select(QItemSelection(m_model->index(k, 0), m_model->index(k, lastColumn)),
                          QItemSelectionModel::Deselect);
        selection->select(QItemSelection(m_model->index(k + 1, 0), m_model->index(k + 1, lastColumn)),
                          QItemSelectionModel::Select);
        selection->setCurrentIndex(m_model->index(k + 1, 0), QItemSelectionModel::NoUpdate);
    }
}

void CQuiltraView::moveUp()
{
    moveUpStep();
    m_list->setFocus();
}

void CQuiltraView::moveDown()
{
    moveDownStep();
    m_list->setFocus();
}

void CQuiltraView::moveFirst()
{
    // The first selected index is the number of single steps to the top. Example: a selection at
    // rows 3 and 5 takes three steps and ends at 0 and 2, with the gap kept.
    const int steps = firstSelectedRow();
    for (int i = 0; i < steps; ++i)
        moveUpStep();
    const int first = firstSelectedRow();
    if (first >= 0)
        m_list->scrollTo(m_model->index(first, 0));
    m_list->setFocus();
}

void CQuiltraView::moveLast()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // The steps needed to bring the last selected row to the bottom. Example: with 6 rows and a
    // selection at 1 and 3, two steps end at 3 and 5.
    const int steps = m_model->rowCount() - 1 - rows.last();
    for (int i = 0; i < steps; ++i)
        moveDownStep();
    const QList<int> moved = selectedRows();
    if (!moved.isEmpty())
        m_list->scrollTo(m_model->index(moved.last(), 0));
    m_list->setFocus();
}

void CQuiltraView::selectAll()
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    {
        QScopedValueRollback<bool> programMade(m_programSelecting, true);
        m_list->selectAll();
        // The current index goes to the last row. Row 0's page is shown explicitly below, since
        // the selection handler shows pages only while output preview is on.
        m_list->selectionModel()->setCurrentIndex(m_model->index(rows - 1, 0), QItemSelectionModel::NoUpdate);
    }
    showItemPreview(0);
}

void CQuiltraView::showItemPreview(int index)
{
    // When m_pagePreview is set, the call goes to it and nothing here changes.
    if (m_pagePreview) {
        m_pagePreview->showItemPreview(index);
        return;
    }
    // The page picture itself is drawn by the page preview; here the page field and the count follow the entry.
    const bool shown = m_model->rowCount() > 0 && index >= 0 && index < m_items.size() &&
                       m_items.at(index).Accessible == 1 &&
                       m_items.at(index).StateIcon != CMergeFileItem::IconPdfUnreadable;
    // Pages show only when Accessible is exactly 1 and the icon is not IconPdfUnreadable. A page
    // count below 1 shows as /0.
    if (shown) {
        const int pages = m_items.at(index).FilePageCount;
        m_pageEdit->setText(QStringLiteral("1"));
        m_pageLabel->setText(QStringLiteral("/%1").arg(pages < 1 ? 0 : pages));
    } else {
        m_pageEdit->setText(QStringLiteral("0"));
        m_pageLabel->setText(QStringLiteral("/0"));
        m_picture->clear();
    }
}

void CQuiltraView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The children are placed by hand from layoutFor, with no layout manager, so the overlapping
    // widgets need the stacking order set below.
    const Layout l = layoutFor(event->size());
    m_list->setGeometry(l.list);
    m_sidePanel->setGeometry(l.sidePanel);
    m_pageBar->setGeometry(l.pageBar);
    m_firstPage->setGeometry(l.firstPage);
    m_previousPage->setGeometry(l.previousPage);
    m_pageEdit->setGeometry(l.pageEdit);
    m_pageLabel->setGeometry(l.pageLabel);
    m_nextPage->setGeometry(l.nextPage);
    m_lastPage->setGeometry(l.lastPage);
    m_mergeButton->setGeometry(l.merge);
    m_outputPreview->setGeometry(l.outputPreview);
    m_picture->setGeometry(l.picture);
    // The panel goes to the back. The bar, its controls, the picture and then the switch go above
    // it, so the switch at the panel's top right can lie over the picture.
    m_sidePanel->lower();
    m_pageBar->raise();
    for (QWidget* w :
         {static_cast<QWidget*>(m_firstPage), static_cast<QWidget*>(m_previousPage), static_cast<QWidget*>(m_pageEdit),
          static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_nextPage), static_cast<QWidget*>(m_lastPage)})
        w->raise();
    m_picture->raise();
    m_outputPreview->raise();
}

void CQuiltraView::updateOutputPreviewVisibility(const QPoint& position, bool inside)
{
    // Over the side panel, except its bottom strip, the switch appears; elsewhere it stays only while it is on.
    const bool overPanel = inside && position.x() >= width() - kSideWidth && position.y() < height() - 53 - 30;
    if (overPanel) {
        m_outputPreview->setEnabled(m_previewToggleEnabled);
        m_outputPreview->show();
        m_outputPreview->raise();
    } else if (!m_outputPreview->isChecked()) {
        m_outputPreview->hide();
    }
}

bool CQuiltraView::eventFilter(QObject* watched, QEvent* event)
{
    // The press is never consumed; the base result is returned below, so the list still handles
    // the click.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A click shows the clicked file's first page once the selection has followed the click.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // A left click on the list always turns output preview off, even when the
                    // selection did not change.
                    if (m_outputPreviewOn) {
                        m_outputPreview->setChecked(false);
                        m_outputPreview->hide();
                    }
                    showItemPreview(firstSelectedRow());
                },
                Qt::QueuedConnection);
        }
    }
    if (watched == m_sidePanel || watched == m_picture) {
        auto* source = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseMove:
            // The position is mapped into this widget so the panel bounds in
            // updateOutputPreviewVisibility apply to it.
            updateOutputPreviewVisibility(source->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()),
                                          true);
            break;
        case QEvent::Enter:
            updateOutputPreviewVisibility(mapFromGlobal(QCursor::pos()), true);
            break;
        case QEvent::Leave:
            // Moving from the picture onto the panel keeps the switch. It hides only when the
            // cursor is no longer over the panel's area in this widget.
            if (!rect().contains(mapFromGlobal(QCursor::pos())) ||
                !m_sidePanel->geometry().contains(mapFromGlobal(QCursor::pos())))
                updateOutputPreviewVisibility(QPoint(), false);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
