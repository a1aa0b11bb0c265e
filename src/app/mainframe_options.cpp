// The frame's options sheet.
#include "mainframe.h"

bool CMainFrame::execOptionsSheet(MergeOptions&)
{
    // Without a sheet to show, nothing is confirmed.
    return false;
}
