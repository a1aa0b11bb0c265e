#pragma once

#include "app/mainwindow.h"
#include "filelist/mergefileitem.h"
#include "merge/outputplan.h"

#include <QRect>

#include <memory>

class DesktopActions;
class OpenRequests;
class UserPrompts;

// Where the main window goes on a screen: centred at 900 by 540, or at 700 by 500 when the screen is too small
// for the larger window in either direction.
struct StartupPlacement
{
    QRect geometry;
    bool small = false;
};
StartupPlacement placeMainWindow(const QRect& screen);

// The application: owns the merge list and the planned output for the whole run, and the main window.
class Application
{
public:
    Application(UserPrompts& prompts, DesktopActions& desktop, AppPaths paths);
    ~Application();

    // Creates, places and shows the main window. False when the program cannot run.
    bool initInstance();

    MainWindow* mainWindow() const { return m_frame.get(); }
    // Where files to open from outside the window go: the command line, a later start of the program.
    OpenRequests* openRequests() const { return m_openRequests.get(); }
    MergeFileList& list() { return m_list; }
    const StartupPlacement& placement() const { return m_placement; }

private:
    UserPrompts& m_prompts;
    DesktopActions& m_desktop;
    AppPaths m_paths;
    MergeFileList m_list;
    StartupPlacement m_placement;
    std::unique_ptr<MainWindow> m_frame;
    std::unique_ptr<OpenRequests> m_openRequests;
};
