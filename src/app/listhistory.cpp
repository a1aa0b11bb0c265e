/*
 * Keeps undo history for the file list as whole snapshots of the list and its selected rows.
 * Callers take snapshot() before an edit and call record() after it. record pushes an Edit holding
 * both snapshots, and undo or redo hands one of them back to restore, which writes it into the
 * shared list and rebuilds the view.
 */
#include "app/listhistory.h"

#include "app/filelistmodel.h"
#include "app/mainview.h"
#include "controls/filetableview.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace {

// Enough to walk back through a working session; the oldest edits go first.
constexpr int kUndoLimit = 100;

} // namespace

class ListHistory::Edit : public QUndoCommand
{
public:
    Edit(ListHistory& history, const QString& name, Snapshot before, Snapshot after)
        : QUndoCommand(name), m_history(history), m_before(std::move(before)), m_after(std::move(after))
    {}

    void undo() override { m_history.restore(m_before); }
    // QUndoStack::push calls redo at once. The first call only marks the command as done, because
    // the edit has already been made; later calls reapply the after state.
    void redo() override
    {
        // Pushed after the edit was made: the list is already as it should be.
        if (m_done) {
            m_history.restore(m_after);
            return;
        }
        m_done = true;
    }

private:
    ListHistory& m_history;
    Snapshot m_before;
    Snapshot m_after;
    bool m_done = false;
};

ListHistory::ListHistory(MergeFileList& list, MainView& view, QObject* parent)
    : QObject(parent), m_list(list), m_view(view), m_stack(new QUndoStack(this))
{
    m_stack->setUndoLimit(kUndoLimit);
}

ListHistory::Snapshot ListHistory::snapshot() const
{
    return {m_list, m_view.selectedRows()};
}

void ListHistory::record(const QString& name, const Snapshot& before)
{
    // An edit that left the list equal to its before state adds nothing to the history.
    if (before.list == m_list)
        return;
    m_stack->push(new Edit(*this, name, before, snapshot()));
}

void ListHistory::restore(const Snapshot& state)
{
    m_list = state.list;
    // refill rebuilds the rows from the restored list before the saved selection is applied to
    // them.
    m_view.refill();
    // With no saved selection, restore stops after the refill.
    if (state.selected.isEmpty())
        return;
    m_view.selectRows(state.selected);
    m_view.listView()->scrollTo(m_view.model()->index(state.selected.first(), 0));
    m_view.showItemPreview(state.selected.first());
    m_view.updateStatusAndCommands();
}
