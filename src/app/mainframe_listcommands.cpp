// The frame's commands that bring files into the list, take lists in and out, and unlock entries.
#include "mainframe.h"

void CMainFrame::addFolder() {}

void CMainFrame::importList() {}

void CMainFrame::exportList() {}

void CMainFrame::enterPassword() {}
