/*
 * Builds the main window around a MainView: the menus, toolbar, list context menu and option
 * status bar, and the slots that run each list command. Every command action is made through
 * makeAction, which records it with a Flag; applyCommandStates then enables each recorded action
 * from m_flags, which applyListState fills from the view's ListState. Commands that change the
 * list take a ListHistory snapshot first and record it afterwards under a name, so the undo stack
 * can restore it. Options are loaded once in the constructor, reloaded and saved by showOptions,
 * and saved to the startup path when a close is confirmed.
 */
#include "app/mainwindow.h"

#include "app/aboutdialog.h"
#include "app/appresources.h"
#include "app/desktopactions.h"
#include "app/filelistmodel.h"
#include "app/listhistory.h"
#include "app/pagepreview.h"
#include "app/userprompts.h"
#include "controls/maintoolbar.h"
#include "controls/optionstatusbar.h"
#include "controls/svgicon.h"
#include "filelist/fileprobe.h"
#include "platform/appfolders.h"
#include "platform/previewimagefile.h"
#include "platform/productinfo.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>

namespace {

// Maps an icon name to its SVG in the Qt resources, e.g. "merge" becomes ":/icons/merge.svg".
QString iconPath(const QString& name)
{
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

} // namespace

// Gathers the platform's settings folder and file paths into one value for the constructor, which
// can also be given any other AppPaths.
AppPaths AppPaths::system()
{
    AppPaths paths;
    paths.settingsFolder = ::settingsFolder();
    paths.startupOptions = startupOptionsPath();
    paths.helpFile = helpFilePath();
    paths.previewImage = previewImageFile();
    paths.legacyOptions = legacyOptionsPath();
    return paths;
}

// The order of steps matters: the history must exist before buildMenus, the signals are wired
// before the first refill, and the command states are applied last, once every action exists.
MainWindow::MainWindow(MergeFileList& list, UserPrompts& prompts, DesktopActions& desktop, AppPaths paths,
                       QWidget* parent)
    : QMainWindow(parent), m_list(list), m_prompts(prompts), m_desktop(desktop), m_paths(std::move(paths))
{
    initAppResources();
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(ProductInfo::name());
    setWindowIcon(svgIcon(iconPath(QStringLiteral("vellumo"))));
    setMinimumSize(700, 500);

    // Whatever the caller's list held is dropped, so the window always starts with an empty list.
    m_list.clear();
    m_list.squeeze();
    m_flags = CommandFlags();
    m_view = new MainView(m_list, this);
    setCentralWidget(m_view);
    // buildMenus asks this history's undo stack for the Undo and Redo actions, so it must be
    // created before the menus are built.
    m_history = new ListHistory(m_list, *m_view, this);

    buildStatusBar();
    buildMenus();
    buildToolBar();
    buildContextMenu();

    // The view reports list changes and user requests through these signals; state changes reach
    // applyListState, which updates the status panes and the command enabling.
    connect(m_view, &MainView::stateChanged, this, &MainWindow::applyListState);
    connect(m_view, &MainView::openFileRequested, this, &MainWindow::openFile);
    connect(m_view, &MainView::contextMenuRequested, this, &MainWindow::showContextMenuAt);
    connect(m_view, &MainView::mergeRequested, this, &MainWindow::merge);
    connect(m_view, &MainView::filesDropped, this, &MainWindow::addDroppedFiles);
    connect(m_view, &MainView::rowsMoveRequested, this, &MainWindow::moveRowsTo);
    // Created with this window as parent; the page preview registers itself with the view, so no
    // pointer is kept here.
    auto* preview = new PagePreview(*m_view, m_list, m_options, m_prompts, this);
    preview->setRenderFile(m_paths.previewImage);
    connect(preview, &PagePreview::passwordCommandRequested, this, &MainWindow::enterPassword);

    // A missing or unreadable file leaves the defaults. Options an earlier version kept in the documents folder
    // are taken over; when they cannot be moved they are read where they are.
    if (!m_paths.legacyOptions.isEmpty() && !adoptLegacyOptions(m_paths.legacyOptions, m_paths.startupOptions))
        m_options.load(m_paths.legacyOptions);
    else
        m_options.load(m_paths.startupOptions);
    // Called only after the options are loaded, so the status panes show the loaded values rather
    // than the defaults.
    refreshStatusFromOptions();
    // The settings folder is joined directly with the file name, so its path has to end with a
    // separator.
    m_recent.load(m_paths.settingsFolder + QStringLiteral("recent.ini"));
    fillRecentListsMenu();

    // The first refill shows the empty list; applyCommandStates then sets every recorded action
    // from the current m_flags.
    m_view->refill();
    applyCommandStates();
}

MainWindow::~MainWindow() = default;

// Creates one action and records it twice: in m_actions, for lookup by object name, and in
// m_actionFlags with the flag that decides whether it is enabled. The same slot gets a separate
// action for the menu, the toolbar and the context menu, each with its own entry.
QAction* MainWindow::makeAction(const QString& name, const QString& text, Flag flag, void (MainWindow::*slot)(),
                                const QString& icon)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!icon.isEmpty())
        action->setIcon(svgIcon(iconPath(icon)));
    connect(action, &QAction::triggered, this, slot);
    m_actions.append(action);
    m_actionFlags.append({action, flag});
    return action;
}

// The menus are built in menu-bar order. Each item's Flag decides when applyCommandStates enables
// it, and Flag::Always entries follow whatever m_flags holds for Always.
void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menuFile"));
    QAction* a = makeAction(QStringLiteral("menuAddFiles"), tr("&Add Files"), Flag::AddFiles, &MainWindow::addFiles,
                            QStringLiteral("add-files"));
    a->setShortcut(QKeySequence::Open);
    file->addAction(a);
    a = makeAction(QStringLiteral("menuAddFolder"), tr("Add Files from &Folder"), Flag::AddFolder,
                   &MainWindow::addFolder, QStringLiteral("add-folder"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    file->addAction(a);
    a = makeAction(QStringLiteral("menuRemove"), tr("&Remove"), Flag::ItemSelected, &MainWindow::removeSelected,
                   QStringLiteral("remove"));
    a->setShortcut(QKeySequence::Delete);
    file->addAction(a);
    file->addAction(makeAction(QStringLiteral("menuRemoveAll"), tr("Re&move All"), Flag::ListNotEmpty,
                               &MainWindow::removeAll, QStringLiteral("remove-all")));
    file->addSeparator();
    file->addAction(
        makeAction(QStringLiteral("menuOpenFile"), tr("&Open File"), Flag::ItemSelected, &MainWindow::openFile));
    file->addAction(makeAction(QStringLiteral("menuOpenFileLocation"), tr("Open File Lo&cation"), Flag::ItemSelected,
                               &MainWindow::openFileLocation));
    file->addSeparator();
    file->addAction(
        makeAction(QStringLiteral("menuImportList"), tr("&Import List"), Flag::AddFolder, &MainWindow::importList));
    file->addAction(
        makeAction(QStringLiteral("menuExportList"), tr("&Export List"), Flag::ListNotEmpty, &MainWindow::exportList));
    buildRecentListsMenu(file);
    file->addSeparator();
    a = makeAction(QStringLiteral("menuExit"), tr("E&xit"), Flag::Always, &MainWindow::exitProgram);
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The menu role lets Qt move Exit, Options and About to the platform's usual places on systems
    // that have them.
    a->setMenuRole(QAction::QuitRole);
    file->addAction(a);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    // Undo and Redo come from the undo stack and go only into m_actions, never into m_actionFlags,
    // so applyCommandStates leaves them alone; the stack enables them itself from what it can undo
    // or redo.
    a = m_history->stack()->createUndoAction(this, tr("&Undo"));
    a->setObjectName(QStringLiteral("menuUndo"));
    a->setShortcut(QKeySequence::Undo);
    edit->addAction(a);
    m_actions.append(a);
    a = m_history->stack()->createRedoAction(this, tr("&Redo"));
    a->setObjectName(QStringLiteral("menuRedo"));
    // Redo answers to both Ctrl+Shift+Z and Ctrl+Y.
    a->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(a);
    m_actions.append(a);

    QMenu* action = menuBar()->addMenu(tr("&Action"));
    action->setObjectName(QStringLiteral("menuAction"));
    a = makeAction(QStringLiteral("menuMoveFirst"), tr("Move &First"), Flag::CanMoveUp, &MainWindow::moveFirst,
                   QStringLiteral("move-first"));
    a->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    action->addAction(a);
    a = makeAction(QStringLiteral("menuMoveUp"), tr("Move &Up"), Flag::CanMoveUp, &MainWindow::moveUp,
                   QStringLiteral("move-up"));
    a->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    action->addAction(a);
    a = makeAction(QStringLiteral("menuMoveDown"), tr("Move &Down"), Flag::CanMoveDown, &MainWindow::moveDown,
                   QStringLiteral("move-down"));
    a->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    action->addAction(a);
    a = makeAction(QStringLiteral("menuMoveLast"), tr("Move Las&t"), Flag::CanMoveDown, &MainWindow::moveLast,
                   QStringLiteral("move-last"));
    a->setShortcut(QKeySequence(Qt::ALT | Qt::Key_End));
    action->addAction(a);
    action->addSeparator();
    a = makeAction(QStringLiteral("menuPassword"), tr("&Password"), Flag::Password, &MainWindow::enterPassword,
                   QStringLiteral("password"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    action->addAction(a);
    action->addSeparator();
    a = makeAction(QStringLiteral("menuMergeMethod"), tr("Merge &Method..."), Flag::MergeMethod,
                   &MainWindow::chooseMergeMethod, QStringLiteral("merge-method"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    action->addAction(a);
    action->addSeparator();
    a = makeAction(QStringLiteral("menuMerge"), tr("Me&rge"), Flag::Always, &MainWindow::merge,
                   QStringLiteral("merge"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    action->addAction(a);

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    tools->setObjectName(QStringLiteral("menuTools"));
    a = makeAction(QStringLiteral("menuOptions"), tr("&Options..."), Flag::Always, &MainWindow::showOptions,
                   QStringLiteral("options"));
    a->setMenuRole(QAction::PreferencesRole);
    tools->addAction(a);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    a = makeAction(QStringLiteral("menuHelpGuide"), tr("&Help"), Flag::Always, &MainWindow::showHelp,
                   QStringLiteral("help"));
    a->setShortcut(QKeySequence::HelpContents);
    help->addAction(a);
    help->addSeparator();
    help->addAction(makeAction(QStringLiteral("menuWebSite"), tr("&Web Site"), Flag::Always, &MainWindow::openWebSite));
    help->addAction(
        makeAction(QStringLiteral("menuSupportPage"), tr("Support &Page"), Flag::Always, &MainWindow::openSupportPage));
    help->addAction(makeAction(QStringLiteral("menuSupportEmail"), tr("Support &E-mail"), Flag::Always,
                               &MainWindow::sendSupportEmail));
    help->addSeparator();
    a = makeAction(QStringLiteral("menuAbout"), tr("&About"), Flag::Always, &MainWindow::showAbout);
    a->setMenuRole(QAction::AboutRole);
    help->addAction(a);
}

// Each toolbar button gets its own QAction, not the menu's, so it carries its own flag. Options
// and Help use Flag::Options and Flag::Help rather than Always, and applyListState never sets
// those two flags.
void MainWindow::buildToolBar()
{
    m_toolBar = new MainToolBar(tr("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setAccessibleName(tr("Toolbar"));
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    struct Button
    {
        const char* name;
        const char* tip;
        Flag flag;
        void (MainWindow::*slot)();
        const char* icon;
        bool separatorBefore;
    };
    // QT_TR_NOOP only marks the texts for translation; the tr call in the loop translates them
    // when the buttons are built.
    static const Button kButtons[] = {
        {"toolAddFiles", QT_TR_NOOP("Add Files"), Flag::AddFiles, &MainWindow::addFiles, "add-files", false},
        {"toolAddFolder", QT_TR_NOOP("Add Files from Folder"), Flag::AddFolder, &MainWindow::addFolder, "add-folder",
         false},
        {"toolRemove", QT_TR_NOOP("Remove"), Flag::ItemSelected, &MainWindow::removeSelected, "remove", true},
        {"toolRemoveAll", QT_TR_NOOP("Remove All"), Flag::ListNotEmpty, &MainWindow::removeAll, "remove-all", false},
        {"toolMoveUp", QT_TR_NOOP("Move Up"), Flag::CanMoveUp, &MainWindow::moveUp, "move-up", true},
        {"toolMoveDown", QT_TR_NOOP("Move Down"), Flag::CanMoveDown, &MainWindow::moveDown, "move-down", false},
        {"toolPassword", QT_TR_NOOP("Enter Password"), Flag::Password, &MainWindow::enterPassword, "password", true},
        {"toolMergeMethod", QT_TR_NOOP("Merge Method"), Flag::MergeMethod, &MainWindow::chooseMergeMethod,
         "merge-method", true},
        {"toolOptions", QT_TR_NOOP("Options"), Flag::Options, &MainWindow::showOptions, "options", true},
        {"toolHelp", QT_TR_NOOP("Help"), Flag::Help, &MainWindow::showHelp, "help", true},
    };
    for (const Button& button : kButtons) {
        // separatorBefore places a separator ahead of the button, which splits the buttons into
        // groups: add, remove, move, password, merge method, options and help.
        if (button.separatorBefore)
            m_toolBar->addSeparator();
        const QString tip = tr(button.tip);
        QAction* action = makeAction(QString::fromLatin1(button.name), tip, button.flag, button.slot,
                                     QString::fromLatin1(button.icon));
        action->setToolTip(tip);
        m_toolBar->addButton(action);
    }
}

// The context menu has its own actions, so the list menu can be enabled apart from the main menu;
// showContextMenuAt reapplies the flags before opening it.
void MainWindow::buildContextMenu()
{
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("listContextMenu"));
    m_contextMenu->addAction(makeAction(QStringLiteral("contextAdd"), tr("&Add"), Flag::AddFiles, &MainWindow::addFiles,
                                        QStringLiteral("add-files")));
    m_contextMenu->addAction(makeAction(QStringLiteral("contextRemove"), tr("&Remove"), Flag::ItemSelected,
                                        &MainWindow::removeSelected, QStringLiteral("remove")));
    m_contextMenu->addAction(makeAction(QStringLiteral("contextRemoveAll"), tr("Remove A&ll"), Flag::ListNotEmpty,
                                        &MainWindow::removeAll, QStringLiteral("remove-all")));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(
        makeAction(QStringLiteral("contextOpenFile"), tr("&Open File"), Flag::ItemSelected, &MainWindow::openFile));
    m_contextMenu->addAction(makeAction(QStringLiteral("contextOpenFileLocation"), tr("Open File Lo&cation"),
                                        Flag::ItemSelected, &MainWindow::openFileLocation));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(
        makeAction(QStringLiteral("contextSelectAll"), tr("&Select All"), Flag::ListNotEmpty, &MainWindow::selectAll));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(makeAction(QStringLiteral("contextPassword"), tr("&Password"), Flag::Password,
                                        &MainWindow::enterPassword, QStringLiteral("password")));
    m_contextMenu->addAction(makeAction(QStringLiteral("contextMergeMethod"), tr("&Merge Method"), Flag::MergeMethod,
                                        &MainWindow::chooseMergeMethod, QStringLiteral("merge-method")));
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(makeAction(QStringLiteral("contextMoveFirst"), tr("Move &First"), Flag::CanMoveUp,
                                        &MainWindow::moveFirst, QStringLiteral("move-first")));
    m_contextMenu->addAction(makeAction(QStringLiteral("contextUp"), tr("&Up"), Flag::CanMoveUp, &MainWindow::moveUp,
                                        QStringLiteral("move-up")));
    m_contextMenu->addAction(makeAction(QStringLiteral("contextDown"), tr("&Down"), Flag::CanMoveDown,
                                        &MainWindow::moveDown, QStringLiteral("move-down")));
    m_contextMenu->addAction(makeAction(QStringLiteral("contextMoveLast"), tr("Move Las&t"), Flag::CanMoveDown,
                                        &MainWindow::moveLast, QStringLiteral("move-last")));
}

// The status bar has PaneCount panes: the item count, the selected file, and one per merge option.
// The indicator texts are only placeholders until applyListState and refreshStatusFromOptions
// overwrite them.
void MainWindow::buildStatusBar()
{
    m_statusBar = new OptionStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    setStatusBar(m_statusBar);
    m_statusBar->setIndicators({tr("Item count"), tr("Item Selet"), tr(" [Properties] "), tr(" [Security] "),
                                tr(" [Bookmark] "), tr(" [Page Number] "), tr("[View]"), tr(" [Add Page] "),
                                tr(" [Image DPI:1000] "), tr(" [Page layout:100%]    ")});
    m_statusBar->setPaneWidth(PaneItemCount, 90);
    m_statusBar->setPaneWidth(PaneSelected, 150, true);
    // The array is indexed by pane number, so its order must match the pane constants; each name
    // becomes that pane's accessible name.
    static const char* const kNames[PaneCount] = {
        QT_TR_NOOP("Item count"),  QT_TR_NOOP("Selected file"), QT_TR_NOOP("Document properties"),
        QT_TR_NOOP("Security"),    QT_TR_NOOP("Bookmarks"),     QT_TR_NOOP("Page numbers"),
        QT_TR_NOOP("Viewer"),      QT_TR_NOOP("Padding page"),  QT_TR_NOOP("Image resolution"),
        QT_TR_NOOP("Page layout"),
    };
    // Both backgrounds of every pane use the palette's button colour.
    const QColor face = palette().color(QPalette::Button);
    for (int pane = 0; pane < PaneCount; ++pane) {
        m_statusBar->setPaneBackgrounds(pane, face, face);
        m_statusBar->setPaneAccessibleName(pane, tr(kNames[pane]));
    }
    // A double click on an option pane opens the options sheet at that pane's page.
    connect(m_statusBar, &OptionStatusBar::paneDoubleClicked, this, &MainWindow::onPaneDoubleClicked);
}

// Every pane is un-greyed first, so a pane greyed under the previous options comes back once its
// option is turned on.
void MainWindow::refreshStatusFromOptions()
{
    for (int pane = 0; pane < PaneCount; ++pane)
        m_statusBar->setPaneGreyed(pane, false);
    const MergeOptions& o = m_options;
    // The properties pane greys only when title, subject, author and keywords are all empty.
    m_statusBar->setPaneGreyed(PaneProperties,
                               o.title.isEmpty() && o.subject.isEmpty() && o.author.isEmpty() && o.keywords.isEmpty());
    m_statusBar->setPaneGreyed(PaneSecurity, !o.addSecurity);
    m_statusBar->setPaneGreyed(PaneBookmark, !o.createBookmarks);
    m_statusBar->setPaneGreyed(PanePageNumber, !o.addPageNumbers);
    m_statusBar->setPaneGreyed(PaneAddPage, !o.padOddDocuments);
    m_statusBar->setPaneText(PaneImageDpi, tr("[Image DPI: %1]").arg(o.imageDpi));
    // With no layout the pane is greyed and keeps its old text. With several pages per sheet, a
    // value of 4 shows "[Page layout: 4]"; any other mode shows the scale, e.g. 100 gives "[Page
    // Scale: 100%]".
    if (o.layoutType == LayoutMode::None)
        m_statusBar->setPaneGreyed(PanePageLayout, true);
    else if (o.layoutType == LayoutMode::SeveralPerSheet)
        m_statusBar->setPaneText(PanePageLayout, tr("[Page layout: %1]").arg(o.pagesPerSheet));
    else
        m_statusBar->setPaneText(PanePageLayout, tr("[Page Scale: %1%]").arg(o.scalePercent));
}

// Copies the two status texts and six of the flags from the view's state, then re-enables every
// recorded action. The add, options, help and Always flags are not changed here.
void MainWindow::applyListState(const ListState& state)
{
    m_statusBar->setPaneText(PaneItemCount, state.countText);
    m_statusBar->setPaneText(PaneSelected, state.selectedText);
    m_flags.set(Flag::ItemSelected, state.itemSelected);
    m_flags.set(Flag::ListNotEmpty, state.listNotEmpty);
    m_flags.set(Flag::CanMoveUp, state.canMoveUp);
    m_flags.set(Flag::CanMoveDown, state.canMoveDown);
    m_flags.set(Flag::Password, state.password);
    m_flags.set(Flag::MergeMethod, state.mergeMethod);
    applyCommandStates();
}

bool MainWindow::flagValue(Flag flag) const
{
    return m_flags[flag];
}

// Only actions recorded by makeAction are touched; Undo and Redo keep their own state.
void MainWindow::applyCommandStates()
{
    for (const ActionFlag& entry : std::as_const(m_actionFlags))
        entry.action->setEnabled(flagValue(entry.flag));
}

// Linear search of every action, Undo and Redo included; returns the first match by object name,
// or nullptr when none has it.
QAction* MainWindow::commandAction(const QString& objectName) const
{
    for (QAction* action : m_actions) {
        if (action->objectName() == objectName)
            return action;
    }
    return nullptr;
}

// Only the option panes from PaneProperties to PanePageLayout react, so a double click on the
// count or selected-file pane does nothing. The sheet page is the pane number less one, so
// neighbouring panes open neighbouring pages.
void MainWindow::onPaneDoubleClicked(int pane)
{
    // Each option pane opens the options sheet on its own page.
    if (pane < PaneProperties || pane > PanePageLayout)
        return;
    m_options.startPage = pane - 1;
    showOptions();
}

// The flags are reapplied before the popup, so every context action reflects the current m_flags;
// popup returns without waiting for a choice.
void MainWindow::showContextMenuAt(const QPoint& globalPosition)
{
    applyCommandStates();
    m_contextMenu->popup(globalPosition);
}

// The flag check also stops a direct call when adding files is not allowed. An empty result means
// the dialog was cancelled, and then nothing changes.
void MainWindow::addFiles()
{
    if (!m_flags[Flag::AddFiles])
        return;
    const QString filter = tr("All Supported Files") +
                           QStringLiteral(" (*.bmp *.jpg *.gif *.png *.tiff *.jpeg *.jpe *.tif *.pdf);;") +
                           tr("PDF Files") + QStringLiteral(" (*.pdf);;") + tr("Image Files") +
                           QStringLiteral(" (*.bmp *.jpg *.gif *.png *.tiff *.jpeg *.jpe *.tif)");
    const QStringList paths =
        m_prompts.chooseFilesToOpen(this, tr("Add Files"), m_recent.folderFor(RecentPlaces::Purpose::AddFiles), filter);
    if (paths.isEmpty())
        return;
    // Only the first chosen path is kept, under the same AddFiles purpose that folderFor is asked
    // about above.
    rememberFolder(RecentPlaces::Purpose::AddFiles, paths.first());
    addChosenFiles(paths);
}

// The snapshot is taken before the list changes so that undo can return to it. When the engine is
// unavailable the user is told, and the method returns with no refill and no history entry.
void MainWindow::addChosenFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const ListHistory::Snapshot before = m_history->snapshot();
    if (addPathsToList(m_list, paths, AddPathsMode::Chosen) == AddPathsResult::EngineUnavailable) {
        m_prompts.reportEngineUnavailable(this);
        return;
    }
    m_view->refill();
    m_history->record(tr("Add Files"), before);
}

// Works like addChosenFiles but in Dropped mode, and has no empty check of its own before the
// snapshot.
void MainWindow::addDroppedFiles(const QStringList& paths)
{
    // Only the kinds of file the program reads are taken; anything else dropped along with them is skipped.
    const ListHistory::Snapshot before = m_history->snapshot();
    if (addPathsToList(m_list, paths, AddPathsMode::Dropped) == AddPathsResult::EngineUnavailable) {
        m_prompts.reportEngineUnavailable(this);
        return;
    }
    m_view->refill();
    m_history->record(tr("Add Files"), before);
}

// selectedRows is ascending, so removing from the last row back keeps the indices of the rows
// still to be removed valid: for rows {1,3} row 3 goes first, then row 1.
void MainWindow::removeSelected()
{
    const QList<int> rows = m_view->selectedRows();
    if (rows.isEmpty())
        return;
    const ListHistory::Snapshot before = m_history->snapshot();
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_list.removeRange(*it, 1);
    m_list.squeeze();
    m_view->refill();
    if (!m_list.isEmpty()) {
        // The row that followed the last removed one, or the new last row.
        const int next = std::min(int(rows.last() - rows.size() + 1), int(m_list.size()) - 1);
        m_view->selectAndFocusRow(next);
        m_view->showItemPreview(next);
    } else {
        m_view->showItemPreview(-1);
    }
    // refill and the new selection change the list and its selected row, so the status and command
    // states are recomputed before the step is recorded.
    m_view->updateStatusAndCommands();
    m_history->record(tr("Remove"), before);
}

// Asks first; declining leaves the list as it was and records nothing. There is no empty check
// here, since Remove All is enabled only while the list is not empty.
void MainWindow::removeAll()
{
    if (!m_prompts.askYesNo(this, tr("Are you sure you want to remove all items?")))
        return;
    const ListHistory::Snapshot before = m_history->snapshot();
    m_list.clear();
    m_list.squeeze();
    m_view->refill();
    m_history->record(tr("Remove All"), before);
}

// Only the first selected row counts; -1 when nothing is selected, and an index past the list's
// end, are both ignored.
void MainWindow::openFile()
{
    const int row = m_view->firstSelectedRow();
    if (row < 0 || row >= m_list.size())
        return;
    m_desktop.open(m_list.at(row).FilePath);
}

// Shows the first selected entry's file in the desktop's file manager, by the same row rules as
// openFile.
void MainWindow::openFileLocation()
{
    const int row = m_view->firstSelectedRow();
    if (row < 0 || row >= m_list.size())
        return;
    m_desktop.reveal(m_list.at(row).FilePath);
}

// Each move command checks its flag, which comes from the first selected row only, then lets the
// view move the rows between the snapshot and the record, so one undo step undoes the whole move.
void MainWindow::moveFirst()
{
    if (!m_flags[Flag::CanMoveUp])
        return;
    const ListHistory::Snapshot before = m_history->snapshot();
    m_view->moveFirst();
    m_history->record(tr("Move"), before);
}

void MainWindow::moveUp()
{
    if (!m_flags[Flag::CanMoveUp])
        return;
    const ListHistory::Snapshot before = m_history->snapshot();
    m_view->moveUp();
    m_history->record(tr("Move"), before);
}

void MainWindow::moveDown()
{
    if (!m_flags[Flag::CanMoveDown])
        return;
    const ListHistory::Snapshot before = m_history->snapshot();
    m_view->moveDown();
    m_history->record(tr("Move"), before);
}

void MainWindow::moveLast()
{
    if (!m_flags[Flag::CanMoveDown])
        return;
    const ListHistory::Snapshot before = m_history->snapshot();
    m_view->moveLast();
    m_history->record(tr("Move"), before);
}

// A drag gives its own rows and destination, so no move flag is checked here.
void MainWindow::moveRowsTo(const QList<int>& rows, int destination)
{
    const ListHistory::Snapshot before = m_history->snapshot();
    m_view->moveRowsTo(rows, destination);
    m_history->record(tr("Move"), before);
}

// Selection is not a list change, so no history entry is made.
void MainWindow::selectAll()
{
    m_view->selectAll();
}

// The per-user options file is reloaded every time, which would overwrite the sheet page that a
// pane double click set, so that page is saved and put back. The sheet edits a copy: on cancel
// m_options keeps the values just loaded and nothing is stored.
void MainWindow::showOptions()
{
    const QString perUser = m_paths.settingsFolder + QStringLiteral("options.ini");
    const int startPage = m_options.startPage;
    m_options.load(perUser);
    m_options.startPage = startPage;
    MergeOptions edited = m_options;
    if (!execOptionsSheet(edited))
        return;
    m_options = edited;
    // After the sheet is accepted, the start-with-login setting is sent to the desktop, the
    // options are written to the per-user file, and the status panes are refreshed.
    m_desktop.setStartWithLogin(m_options.autoRun);
    storeOptions(perUser);
    refreshStatusFromOptions();
    // If Output Preview was on, it is switched off and the first selected entry's first page is
    // shown in its place; with nothing selected, row -1 clears the picture.
    if (m_view->outputPreviewButton()->isChecked()) {
        m_view->outputPreviewButton()->setChecked(false);
        m_view->showItemPreview(m_view->firstSelectedRow());
    }
}

void MainWindow::showHelp()
{
    m_desktop.open(m_paths.helpFile);
}

void MainWindow::openWebSite()
{
    m_desktop.open(ProductInfo::webSite());
}

void MainWindow::openSupportPage()
{
    m_desktop.open(ProductInfo::supportPage());
}

void MainWindow::sendSupportEmail()
{
    // Opens the support address as a mailto link, which the desktop hands to the mail program.
    m_desktop.open(QStringLiteral("mailto:") + ProductInfo::supportEmail());
}

void MainWindow::showAbout()
{
    // Shown modally; exec returns when the dialog closes.
    AboutDialog about(m_desktop, this);
    about.exec();
}

void MainWindow::exitProgram()
{
    // close() goes through closeEvent, so Exit asks for the same confirmation as closing the
    // window.
    close();
}

// Declining ignores the event and the window stays open; only a confirmed quit stores the options
// to the startup path.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_prompts.askYesNo(this, tr("Are you sure you want to quit the program?"))) {
        event->ignore();
        return;
    }
    storeOptions(m_paths.startupOptions);
    event->accept();
}
