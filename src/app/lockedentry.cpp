/*
 * Searches the view's list for the first entry whose Accessible flag is clear. It selects that
 * entry and gives the list the focus, ready for the Password command.
 */
#include "app/lockedentry.h"

#include "app/filelistmodel.h"
#include "app/mainview.h"
#include "controls/filetableview.h"

int findLockedEntry(MainView& view)
{
    const MergeFileList& list = view.model()->list();
    // An empty model ends the search at once, before the list is read.
    if (view.model()->rowCount() == 0)
        return -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).Accessible) {
            view.selectAndFocusRow(int(i));
            view.listView()->setFocus(Qt::OtherFocusReason);
            return int(i);
        }
    }
    return -1;
}
