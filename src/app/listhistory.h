#pragma once

#include "filelist/mergefileitem.h"

#include <QList>
#include <QObject>
#include <QString>

class MainView;
class QUndoStack;

// Undo and redo of the list's edits. Each edit is kept as the list and its selection before and after it; undoing
// or redoing puts one back whole, rows and list together. Copies of the list share their entries until one of them
// changes, so the history costs little more than the entries that differ.
class ListHistory : public QObject
{
    Q_OBJECT
public:
    struct Snapshot
    {
        MergeFileList list;
        QList<int> selected;
    };

    ListHistory(MergeFileList& list, MainView& view, QObject* parent = nullptr);

    // The list and its selection now, taken before an edit.
    Snapshot snapshot() const;
    // Records the edit made since `before` under a name ("Remove"); nothing when the list did not change.
    void record(const QString& name, const Snapshot& before);

    QUndoStack* stack() const { return m_stack; }

private:
    class Edit;
    void restore(const Snapshot& state);

    MergeFileList& m_list;
    MainView& m_view;
    QUndoStack* m_stack = nullptr;
};
