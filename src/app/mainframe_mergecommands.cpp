// The frame's commands that choose how pages are taken and run the merge.
#include "mainframe.h"

void CMainFrame::chooseMergeMethod() {}

void CMainFrame::merge() {}
