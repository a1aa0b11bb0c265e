#pragma once

#include "filelist/mergefileitem.h"

#include <QList>
#include <QString>
#include <QWidget>

class IconButton;
class FileTableView;
class PagePicture;
class FileListModel;
class PagePreview;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// What the list and its first selected row allow, and the two status texts that describe them.
struct ListState
{
    int rowCount = 0;
    int firstSelected = -1;
    bool itemSelected = false;
    bool listNotEmpty = false;
    bool canMoveUp = false;
    bool canMoveDown = false;
    bool password = false;
    bool mergeMethod = false;
    QString countText;    // "Total n Items"
    QString selectedText; // file name of the first selected entry, or empty

    bool operator==(const ListState&) const = default;
};

// The states for a list and its first selected row (-1 for none). Only that row decides, however many rows
// are selected.
ListState computeListState(const MergeFileList& list, int firstSelected);

// The main window's client area: the file list on the left; on the right the Output Preview switch, the page
// picture, its page controls and the Merge button.
class MainView : public QWidget
{
    Q_OBJECT
public:
    explicit MainView(MergeFileList& list, QWidget* parent = nullptr);

    FileTableView* listView() const { return m_list; }
    FileListModel* model() const { return m_model; }
    IconButton* mergeButton() const { return m_mergeButton; }
    QPushButton* outputPreviewButton() const { return m_outputPreview; }
    QLineEdit* pageEdit() const { return m_pageEdit; }
    QLabel* pageLabel() const { return m_pageLabel; }
    PagePicture* picture() const { return m_picture; }

    // Selected rows in ascending order.
    QList<int> selectedRows() const;
    // The lowest selected row, or -1.
    int firstSelectedRow() const;
    // Selects exactly these rows; the last one gets the focus.
    void selectRows(const QList<int>& rows);
    // Selects and focuses one row and scrolls it into view.
    void selectAndFocusRow(int row);

    // Rebuilds every row from the list, then updates the states, turns Output Preview off, clears the
    // picture and gives the list the keyboard focus.
    void refill();
    // Rebuilds one row from its entry after its password or merge method changed.
    void refreshRow(int row);
    // Recomputes the status texts and the command states from the list and its first selected row.
    void updateStatusAndCommands();
    const ListState& listState() const { return m_state; }

    void moveFirst();
    void moveUp();
    void moveDown();
    void moveLast();
    void selectAll();

    // Shows the first page of entry index in the picture, or clears it for -1.
    void showItemPreview(int index);
    // The page preview that draws the picture and runs the page controls; it attaches itself.
    void attachPagePreview(PagePreview* preview) { m_pagePreview = preview; }
    PagePreview* pagePreview() const { return m_pagePreview; }

    // Moves the rows together in front of row destination (the row count: to the end), keeping their order, and
    // selects them where they are now.
    void moveRowsTo(const QList<int>& rows, int destination);

    QWidget* sidePanel() const;
    // Where a menu opened from the keyboard appears: under the current row, or at the list's corner.
    QPoint keyboardMenuPosition() const;

signals:
    void stateChanged(const ListState& state);
    void openFileRequested();
    void contextMenuRequested(const QPoint& globalPosition);
    void mergeRequested();
    // Files dropped on the list, in drop order.
    void filesDropped(const QStringList& paths);
    // The page buttons and the page field: their behaviour comes with the page preview.
    void pageRequested(int page);

    // Rows of the list dragged to another place in it.
    void rowsMoveRequested(const QList<int>& rows, int destination);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSidePanel();
    void moveUpStep();
    void moveDownStep();
    void onSelectionChanged();
    void endOutputPreview();

    MergeFileList& m_items;
    FileListModel* m_model = nullptr;
    FileTableView* m_list = nullptr;
    QFrame* m_sidePanel = nullptr;
    QFrame* m_pageBar = nullptr;
    IconButton* m_firstPage = nullptr;
    IconButton* m_previousPage = nullptr;
    IconButton* m_nextPage = nullptr;
    IconButton* m_lastPage = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QLabel* m_pageLabel = nullptr;
    PagePicture* m_picture = nullptr;
    QPushButton* m_outputPreview = nullptr;
    IconButton* m_mergeButton = nullptr;
    PagePreview* m_pagePreview = nullptr;

    ListState m_state;
    bool m_outputPreviewOn = false;
    bool m_programSelecting = false;
};
