/*
 * Builds the main view: the file table on the left and a fixed-width side panel with the output
 * preview toggle, the page picture, page navigation and the Merge button. The view wraps the
 * shared list in a FileListModel. Every selection or content change goes through
 * updateStatusAndCommands, which recomputes a ListState and emits it for the frame's commands.
 * m_programSelecting marks selection changes the code makes itself, so that only clicks and keys
 * made by the person end Output Preview. Row moves swap rows in the model and move the selection
 * with them, keeping gaps between the selected rows.
 */
#include "app/mainview.h"

#include "app/filelistmodel.h"
#include "app/pagepreview.h"
#include "controls/filetableview.h"
#include "controls/iconbutton.h"
#include "controls/pagepicture.h"
#include "controls/svgicon.h"
#include "filelist/rowtexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Height over width of a page in the picture.
constexpr double kPageAspect = 1.4256734;
// The width of the page picture at the usual font size; the panel grows with the font.
constexpr int kPictureWidth = 224;

// Holds the page picture at a page's proportions, as large as its room allows, centred.
class PageBox : public QWidget
{
public:
    // The picture is reparented into the box. The box takes spare height, and resizeEvent places
    // the picture inside it.
    PageBox(QWidget* picture, QWidget* parent) : QWidget(parent), m_picture(picture)
    {
        picture->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    }

    // At the usual width this is 224 by 319. The minimum is half of that: 112 by 159.
    QSize sizeHint() const override { return QSize(kPictureWidth, int(kPictureWidth * kPageAspect)); }
    QSize minimumSizeHint() const override { return QSize(kPictureWidth / 2, int(kPictureWidth / 2 * kPageAspect)); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRect box = rect();
        if (box.width() <= 0 || box.height() <= 0)
            return;
        // Fits to the width first and falls back to the height when too tall. A 300 by 300 box
        // gives a 210 by 300 page placed 45 px in from the left.
        QSize page(box.width(), int(box.width() * kPageAspect));
        if (page.height() > box.height())
            page = QSize(int(box.height() / kPageAspect), box.height());
        m_picture->setGeometry(QRect(
            QPoint(box.x() + (box.width() - page.width()) / 2, box.y() + (box.height() - page.height()) / 2), page));
    }

private:
    QWidget* m_picture;
};

} // namespace

ListState computeListState(const MergeFileList& list, int firstSelected)
{
    ListState state;
    // The count text is filled in for an empty list too, as "Total 0 Items".
    state.rowCount = int(list.size());
    state.countText = MainView::tr("Total %1 Items").arg(state.rowCount);
    if (state.rowCount == 0)
        return state;
    state.listNotEmpty = true;
    // A selection that is missing or out of range leaves every item command off.
    if (firstSelected < 0 || firstSelected >= state.rowCount)
        return state;
    const MergeFileItem& item = list.at(firstSelected);
    state.firstSelected = firstSelected;
    state.selectedText = item.FileName;
    state.itemSelected = true;
    state.canMoveUp = firstSelected != 0;
    state.canMoveDown = firstSelected != state.rowCount - 1;
    // A locked entry enables both Password and Merge Method. An unlocked one enables Merge Method
    // only when its method is available.
    if (item.Accessible) {
        state.password = false;
        state.mergeMethod = item.Method.Type != MergeMethodType::NotAvailable;
    } else {
        state.password = true;
        state.mergeMethod = true;
    }
    return state;
}

MainView::MainView(MergeFileList& list, QWidget* parent) : QWidget(parent), m_items(list)
{
    setObjectName(QStringLiteral("mainView"));
    m_model = new FileListModel(list, this);

    m_list = new FileTableView(this);
    connect(m_list, &FileTableView::filesDropped, this, &MainView::filesDropped);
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
    // Row height is the font height plus 8, so rows grow with the font.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 8);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setStretchLastSection(false);
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_list->setColumnWidth(column, FileListModel::defaultColumnWidth(column));
    // The selection stays visible while another control has the focus.
    QPalette listPalette = m_list->palette();
    // Inactive highlight colours are copied from the active ones.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        listPalette.setColor(QPalette::Inactive, role, listPalette.color(QPalette::Active, role));
    m_list->setPalette(listPalette);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_list, 1);
    layout->addWidget(buildSidePanel());

    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainView::onSelectionChanged);
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit openFileRequested();
    });
    // The mouse menu position is mapped from viewport to global coordinates, as
    // keyboardMenuPosition's is.
    connect(m_list, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& position) { emit contextMenuRequested(m_list->viewport()->mapToGlobal(position)); });
    // The keyboard opens the list's menu beside the current row, as the Menu key does.
    auto* menuKey =
        new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_list, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] { emit contextMenuRequested(keyboardMenuPosition()); });
    m_list->setPlaceholderText(tr("Add files with the buttons above, or drop them here"));
    // The viewport filter catches left clicks so that eventFilter can update the picture after the
    // view has handled them.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &FileTableView::rowsMoveRequested, this, &MainView::rowsMoveRequested);

    // Tab order: the list, then the side panel from top to bottom.
    setTabOrder(m_list, m_outputPreview);
    setTabOrder(m_outputPreview, m_firstPage);
    setTabOrder(m_firstPage, m_previousPage);
    setTabOrder(m_previousPage, m_pageEdit);
    setTabOrder(m_pageEdit, m_nextPage);
    setTabOrder(m_nextPage, m_lastPage);
    setTabOrder(m_lastPage, m_mergeButton);

    // The side panel is built inside the layout calls above, so its widgets exist before the tab
    // order is set. The first state has no selection.
    m_state = computeListState(m_items, -1);
}

QWidget* MainView::buildSidePanel()
{
    m_sidePanel = new QFrame(this);
    m_sidePanel->setObjectName(QStringLiteral("sidePanel"));
    m_sidePanel->setFrameShape(QFrame::StyledPanel);
    m_sidePanel->setFrameShadow(QFrame::Sunken);
    m_sidePanel->setAutoFillBackground(true);
    m_sidePanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    QPalette sidePalette = m_sidePanel->palette();
    // The panel takes the base colour of text fields instead of the window colour.
    sidePalette.setColor(QPalette::Window, sidePalette.color(QPalette::Base));
    m_sidePanel->setPalette(sidePalette);

    m_outputPreview = new QPushButton(tr("Output Preview"), m_sidePanel);
    m_outputPreview->setObjectName(QStringLiteral("outputPreview"));
    m_outputPreview->setCheckable(true);
    m_outputPreview->setAccessibleName(tr("Output Preview"));
    m_outputPreview->setEnabled(false);
    // m_outputPreviewOn follows the toggle in both directions, including unchecks made by
    // endOutputPreview.
    connect(m_outputPreview, &QPushButton::toggled, this, [this](bool on) { m_outputPreviewOn = on; });

    m_picture = new PagePicture(m_sidePanel);
    m_picture->setObjectName(QStringLiteral("pagePicture"));
    m_picture->setAccessibleName(tr("Page preview"));
    auto* pageBox = new PageBox(m_picture, m_sidePanel);

    m_pageBar = new QFrame(m_sidePanel);
    m_pageBar->setObjectName(QStringLiteral("pageBar"));
    m_pageBar->setAutoFillBackground(true);
    QPalette barPalette = m_pageBar->palette();
    barPalette.setColor(QPalette::Window, barPalette.color(QPalette::Button));
    m_pageBar->setPalette(barPalette);

    auto makePageButton = [this](const QString& text, const QString& name, int step) {
        auto* button = new IconButton(text, m_pageBar);
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setObjectName(QStringLiteral("pageButton%1").arg(step));
        // Flat until the mouse or the keyboard comes to it; the keyboard focus draws a ring.
        button->drawBorder(false);
        button->setFocusPolicy(Qt::TabFocus);
        // The step is sent as it is. Those who listen to pageRequested decide what -2, -1, 1 and 2
        // do to the current page.
        connect(button, &QPushButton::clicked, this, [this, step] { emit pageRequested(step); });
        return button;
    };
    // The page steps are relative: first, back one, on one, last.
    m_firstPage = makePageButton(QStringLiteral("|<"), tr("First page"), -2);
    m_previousPage = makePageButton(QStringLiteral("<"), tr("Previous page"), -1);
    m_nextPage = makePageButton(QStringLiteral(">"), tr("Next page"), 1);
    m_lastPage = makePageButton(QStringLiteral(">|"), tr("Last page"), 2);

    m_pageEdit = new QLineEdit(QStringLiteral("0"), m_pageBar);
    m_pageEdit->setObjectName(QStringLiteral("pageNumber"));
    m_pageEdit->setAccessibleName(tr("Page number"));
    m_pageEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only digits can be typed. An empty field is also accepted.
    m_pageEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pageEdit));
    // Wide enough for six digits plus padding.
    m_pageEdit->setMaximumWidth(m_pageEdit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);

    // The label has no name of its own: screen readers read its text, the page count, and hear when it changes.
    m_pageLabel = new QLabel(QStringLiteral("/0"), m_pageBar);
    m_pageLabel->setObjectName(QStringLiteral("pageCount"));
    m_pageLabel->setAccessibleDescription(tr("Page count"));
    m_pageLabel->setBuddy(m_pageEdit);
    // Room for five digits after the slash, so the bar does not jump as the count changes.
    m_pageLabel->setMinimumWidth(m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("/00000")));

    auto* pageRow = new QHBoxLayout(m_pageBar);
    pageRow->setContentsMargins(2, 2, 2, 2);
    pageRow->setSpacing(2);
    pageRow->addWidget(m_firstPage);
    pageRow->addWidget(m_previousPage);
    pageRow->addStretch();
    pageRow->addWidget(m_pageEdit);
    pageRow->addWidget(m_pageLabel);
    pageRow->addStretch();
    pageRow->addWidget(m_nextPage);
    pageRow->addWidget(m_lastPage);

    m_mergeButton = new IconButton(tr("Merge"), m_sidePanel);
    m_mergeButton->setObjectName(QStringLiteral("mergeButton"));
    m_mergeButton->setAccessibleName(tr("Merge"));
    m_mergeButton->setBitmap(svgIcon(QStringLiteral(":/icons/merge.svg")), QSize(32, 32));
    m_mergeButton->drawBorder(false);
    QFont mergeFont = m_mergeButton->font();
    mergeFont.setPointSizeF(mergeFont.pointSizeF() * 1.25);
    m_mergeButton->setFont(mergeFont);
    m_mergeButton->setMinimumHeight(50);
    connect(m_mergeButton, &QPushButton::clicked, this, &MainView::mergeRequested);

    auto* column = new QVBoxLayout(m_sidePanel);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(3);
    column->addWidget(m_outputPreview, 0, Qt::AlignRight);
    // The page box takes all spare height. The toggle, the page bar and the button keep their size
    // hints.
    column->addWidget(pageBox, 1);
    column->addWidget(m_pageBar);
    column->addWidget(m_mergeButton);
    return m_sidePanel;
}

QWidget* MainView::sidePanel() const
{
    return m_sidePanel;
}

QPoint MainView::keyboardMenuPosition() const
{
    const QModelIndex current = m_list->currentIndex();
    QPoint position(4, 4);
    if (current.isValid()) {
        const QRect row = m_list->visualRect(current);
        // A current row scrolled out of sight is ignored, and the menu opens at the viewport's
        // top-left corner.
        if (m_list->viewport()->rect().intersects(row))
            position = QPoint(std::max(row.left(), 0) + 4, row.bottom());
    }
    return m_list->viewport()->mapToGlobal(position);
}

QList<int> MainView::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = m_list->selectionModel()->selectedRows();
    rows.reserve(selected.size());
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    // The selection model lists rows in no set order. Sorting puts them in ascending order, which
    // firstSelectedRow and the step moves rely on.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int MainView::firstSelectedRow() const
{
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void MainView::selectRows(const QList<int>& rows)
{
    // Set for the whole call, so the selectionChanged it causes does not end Output Preview.
    QScopedValueRollback<bool> programMade(m_programSelecting, true);
    QItemSelection selection;
    for (int row : rows) {
        // Rows outside the model are skipped silently. The rest are selected across every column.
        if (row >= 0 && row < m_model->rowCount())
            selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    }
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current index goes to the last row given, so keyboard moves continue from there.
    // NoUpdate keeps the selection as it is.
    if (!rows.isEmpty() && rows.last() >= 0 && rows.last() < m_model->rowCount())
        m_list->selectionModel()->setCurrentIndex(m_model->index(rows.last(), 0), QItemSelectionModel::NoUpdate);
}

void MainView::selectAndFocusRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    selectRows({row});
    m_list->scrollTo(m_model->index(row, 0));
}

void MainView::refill()
{
    {
        // The model's reset drops the selection. The flag is held only during the reset, so the
        // follow-up steps below run as usual.
        QScopedValueRollback<bool> programMade(m_programSelecting, true);
        m_model->refill();
    }
    updateStatusAndCommands();
    endOutputPreview();
    // The row entries have all been replaced, so the picture and page fields are cleared.
    showItemPreview(-1);
    m_list->setFocus();
}

void MainView::refreshRow(int row)
{
    // An out-of-range row changes nothing, and the focus stays where it is.
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_model->refreshRow(row);
    updateStatusAndCommands();
    m_list->setFocus();
}

void MainView::updateStatusAndCommands()
{
    m_state = computeListState(m_items, firstSelectedRow());
    m_outputPreview->setEnabled(m_state.listNotEmpty);
    // An empty list gives screen readers its placeholder hint as its description.
    m_list->setAccessibleDescription(m_state.listNotEmpty ? QString() : m_list->placeholderText());
    emit stateChanged(m_state);
}

void MainView::onSelectionChanged()
{
    updateStatusAndCommands();
    // Status is updated for every change. Only a change the person made while Output Preview is on
    // ends it and shows the first selected entry instead.
    if (!m_programSelecting && m_outputPreviewOn) {
        endOutputPreview();
        showItemPreview(firstSelectedRow());
    }
}

void MainView::endOutputPreview()
{
    // Unchecking emits toggled, which clears m_outputPreviewOn. Both are checked so that neither
    // can be left on.
    if (m_outputPreviewOn || m_outputPreview->isChecked())
        m_outputPreview->setChecked(false);
}

void MainView::moveRowsTo(const QList<int>& rows, int destination)
{
    QList<int> moved;
    {
        QScopedValueRollback<bool> programMade(m_programSelecting, true);
        // The model returns the rows where the moved entries now sit. Those rows become the
        // selection.
        moved = m_model->moveEntries(rows, destination);
    }
    selectRows(moved);
    if (!moved.isEmpty())
        m_list->scrollTo(m_model->index(moved.first(), 0));
    updateStatusAndCommands();
    // The output has changed order: Output Preview ends, and the picture shows the first moved file.
    endOutputPreview();
    showItemPreview(firstSelectedRow());
    m_list->setFocus();
}

void MainView::moveUpStep()
{
    const QList<int> rows = selectedRows();
    // No step is taken when the top selected row is already first, so a selected block never
    // breaks apart.
    if (rows.isEmpty() || rows.first() == 0)
        return;
    QScopedValueRollback<bool> programMade(m_programSelecting, true);
    QItemSelectionModel* selection = m_list->selectionModel();
    const int lastColumn = m_model->columnCount() - 1;
    // Rows go in ascending order, so each selected row moves above the one it passes. Rows {2,3}
    // become {1,2}, and the unselected row 1 ends at 3.
    for (int k : rows) {
        m_model->swapRows(k, k - 1);
        selection->select(QItemSelection(m_model->index(k, 0), m_model->index(k, lastColumn)),
                          QItemSelectionModel::Deselect);
        selection->select(QItemSelection(m_model->index(k - 1, 0), m_model->index(k - 1, lastColumn)),
                          QItemSelectionModel::Select);
        selection->setCurrentIndex(m_model->index(k - 1, 0), QItemSelectionModel::NoUpdate);
    }
}

void MainView::moveDownStep()
{
    const QList<int> rows = selectedRows();
    // Mirrors moveUpStep. It stops when the bottom selected row is already last.
    if (rows.isEmpty() || rows.last() == m_model->rowCount() - 1)
        return;
    QScopedValueRollback<bool> programMade(m_programSelecting, true);
    QItemSelectionModel* selection = m_list->selectionModel();
    const int lastColumn = m_model->columnCount() - 1;
    // Rows are walked from the bottom up, for the same reason moveUpStep walks them from the top
    // down. Rows {2,3} become {3,4}.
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

void MainView::moveUp()
{
    moveUpStep();
    m_list->setFocus();
}

void MainView::moveDown()
{
    moveDownStep();
    m_list->setFocus();
}

void MainView::moveFirst()
{
    const int steps = firstSelectedRow();
    // One step per row above the first selected row. Gaps between selected rows are kept, so {3,5}
    // becomes {0,2}.
    for (int i = 0; i < steps; ++i)
        moveUpStep();
    const int first = firstSelectedRow();
    if (first >= 0)
        m_list->scrollTo(m_model->index(first, 0));
    m_list->setFocus();
}

void MainView::moveLast()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // Steps until the last selected row reaches the bottom. With 10 rows, {4,6} takes 3 steps and
    // ends at {7,9}.
    const int steps = m_model->rowCount() - 1 - rows.last();
    for (int i = 0; i < steps; ++i)
        moveDownStep();
    const QList<int> moved = selectedRows();
    if (!moved.isEmpty())
        m_list->scrollTo(m_model->index(moved.last(), 0));
    m_list->setFocus();
}

void MainView::selectAll()
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    {
        QScopedValueRollback<bool> programMade(m_programSelecting, true);
        m_list->selectAll();
        // The current index goes to the last row. The picture below shows the first row.
        m_list->selectionModel()->setCurrentIndex(m_model->index(rows - 1, 0), QItemSelectionModel::NoUpdate);
    }
    showItemPreview(0);
}

void MainView::showItemPreview(int index)
{
    // When a page preview is attached, it handles the whole update, including the page fields.
    if (m_pagePreview) {
        m_pagePreview->showItemPreview(index);
        return;
    }
    // The page picture itself is drawn by the page preview; here the page field and the count follow the entry.
    const bool shown = m_model->rowCount() > 0 && index >= 0 && index < m_items.size() &&
                       m_items.at(index).Accessible && m_items.at(index).StateIcon != MergeFileItem::IconPdfUnreadable;
    if (shown) {
        const int pages = m_items.at(index).FilePageCount;
        m_pageEdit->setText(QStringLiteral("1"));
        // The field starts on page 1. A page count below 1 is shown as /0.
        m_pageLabel->setText(QStringLiteral("/%1").arg(pages < 1 ? 0 : pages));
    } else {
        m_pageEdit->setText(QStringLiteral("0"));
        m_pageLabel->setText(QStringLiteral("/0"));
        m_picture->clear();
    }
}

bool MainView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A click shows the clicked file's first page once the selection has followed the click.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    endOutputPreview();
                    showItemPreview(firstSelectedRow());
                },
                Qt::QueuedConnection);
        }
    }
    // The press is passed on and not consumed, so the table still handles it.
    return QWidget::eventFilter(watched, event);
}
