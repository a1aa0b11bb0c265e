/*
 * Builds the bare main window with its title and a starting size of 900 by 600.
 */
#include "app/mainframe.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vellumo"));
    resize(900, 600);
}
