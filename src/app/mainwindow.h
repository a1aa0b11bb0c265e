#pragma once

#include "app/mainview.h"
#include "filelist/mergefileitem.h"
#include "merge/mergejob.h"
#include "options/mergeoptions.h"
#include "options/recentplaces.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

class MainToolBar;
class DesktopActions;
class ListHistory;
class QAction;
class QMenu;
class UserPrompts;
class OptionStatusBar;

// Where the window keeps and finds its files.
struct AppPaths
{
    QString startupOptions; // read when the window is created, written when the person quits
    QString settingsFolder; // the per-user folder, with a trailing separator
    QString helpFile;       // the user guide
    QString previewImage;   // where PDF pages are rendered for the page picture; "" for a temporary file
    QString legacyOptions;  // an options file an earlier version left elsewhere, moved to startupOptions once

    // The program's own places.
    static AppPaths system();
};

// What enables a command: one of the ten switches, or Always for the commands that are never disabled.
enum class CommandFlag {
    AddFiles,
    AddFolder,
    ItemSelected,
    ListNotEmpty,
    CanMoveUp,
    CanMoveDown,
    Password,
    MergeMethod,
    Options,
    Help,
    Always
};

// The ten switches that enable the window's commands, indexed by their flag.
struct CommandFlags
{
    std::array<bool, std::size_t(CommandFlag::Always)> on = {true,  true,  false, false, false,
                                                             false, false, false, true,  true};

    bool operator[](CommandFlag flag) const { return flag == CommandFlag::Always || on.at(std::size_t(flag)); }
    void set(CommandFlag flag, bool value)
    {
        if (flag != CommandFlag::Always)
            on.at(std::size_t(flag)) = value;
    }

    bool operator==(const CommandFlags&) const = default;
};

// The program's one main window: menus, toolbar, status bar and the list view, and the target of every list
// command.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    using Flag = CommandFlag;

    // Status bar panes, left to right.
    enum Pane {
        PaneItemCount,
        PaneSelected,
        PaneProperties,
        PaneSecurity,
        PaneBookmark,
        PanePageNumber,
        PaneView,
        PaneAddPage,
        PaneImageDpi,
        PanePageLayout,
        PaneCount
    };

    MainWindow(MergeFileList& list, UserPrompts& prompts, DesktopActions& desktop, AppPaths paths,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    MainView* view() const { return m_view; }
    OptionStatusBar* statusPanes() const { return m_statusBar; }
    MainToolBar* toolBar() const { return m_toolBar; }
    QMenu* contextMenu() const { return m_contextMenu; }
    const CommandFlags& commandFlags() const { return m_flags; }
    MergeOptions& options() { return m_options; }
    const AppPaths& paths() const { return m_paths; }
    MergeFileList& list() { return m_list; }
    ListHistory* history() const { return m_history; }

    QAction* commandAction(const QString& objectName) const;

    // Greys and fills the option panes from the options.
    void refreshStatusFromOptions();

    // The list files and folders remembered between sessions.
    const RecentPlaces& recentPlaces() const { return m_recent; }
    QMenu* recentListsMenu() const { return m_recentListsMenu; }

public slots:
    void addFiles();
    // Adds files as if they had been chosen with Add Files: from the command line and from a later start.
    void addChosenFiles(const QStringList& paths);
    void addFolder();
    void addDroppedFiles(const QStringList& paths);
    void removeSelected();
    void removeAll();
    void openFile();
    void openFileLocation();
    void importList();
    // Imports a list file chosen from File > Recent Lists.
    void importRecentList(const QString& path);
    void exportList();
    void moveFirst();
    void moveUp();
    void moveDown();
    void moveLast();
    // Rows dragged to another place in the list.
    void moveRowsTo(const QList<int>& rows, int destination);
    void enterPassword();
    void chooseMergeMethod();
    void merge();
    void showOptions();
    void showHelp();
    void openWebSite();
    void openSupportPage();
    void sendSupportEmail();
    void showAbout();
    void selectAll();
    // Opens the options sheet on a copy of the options; true when it was confirmed, with the copy changed.
    virtual bool execOptionsSheet(MergeOptions& options);
    void showContextMenuAt(const QPoint& globalPosition);
    void exitProgram();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct ActionFlag
    {
        QAction* action;
        Flag flag;
    };

    QAction* makeAction(const QString& name, const QString& text, Flag flag, void (MainWindow::*slot)(),
                        const QString& icon = QString());
    void buildMenus();
    void buildToolBar();
    void buildContextMenu();
    void buildStatusBar();
    void applyListState(const ListState& state);
    void applyCommandStates();
    bool flagValue(Flag flag) const;
    void onPaneDoubleClicked(int pane);
    // Writes the options to `path`, creating its folder; a failure is reported with its reason.
    bool storeOptions(const QString& path);
    void importListFrom(const QString& path);
    void buildRecentListsMenu(QMenu* file);
    void fillRecentListsMenu();
    // Remembers a list file or a folder used, and keeps what is remembered on disk at once.
    void rememberList(const QString& path);
    void rememberFolder(RecentPlaces::Purpose purpose, const QString& path, bool isFolder = false);
    void storeRecentPlaces();
    // The end of a merge that wrote its output: what was and was not merged, the rows that were not on request,
    // then the output's folder on request.
    void showMergeSummary(const MergeResult& result, const MergeFileList& merged, const QString& outputPath);

    MergeFileList& m_list;
    UserPrompts& m_prompts;
    DesktopActions& m_desktop;
    AppPaths m_paths;
    MainToolBar* m_toolBar = nullptr;
    OptionStatusBar* m_statusBar = nullptr;
    MergeOptions m_options;
    CommandFlags m_flags;
    MainView* m_view = nullptr;
    ListHistory* m_history = nullptr;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_recentListsMenu = nullptr;
    RecentPlaces m_recent;
    QList<QAction*> m_actions;
    QList<ActionFlag> m_actionFlags;
};
