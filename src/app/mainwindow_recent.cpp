// The frame's memory of list files and folders between sessions: File > Recent Lists and where file dialogs open.
#include "app/mainwindow.h"
#include "app/userprompts.h"
#include "platform/appfolders.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

void MainWindow::buildRecentListsMenu(QMenu* file)
{
    m_recentListsMenu = file->addMenu(tr("Recent &Lists"));
    m_recentListsMenu->setObjectName(QStringLiteral("menuRecentLists"));
    fillRecentListsMenu();
}

void MainWindow::fillRecentListsMenu()
{
    if (!m_recentListsMenu)
        return;
    m_recentListsMenu->clear();
    const QStringList& lists = m_recent.lists();
    if (lists.isEmpty()) {
        QAction* none = m_recentListsMenu->addAction(tr("No recent lists"));
        none->setEnabled(false);
        return;
    }
    int number = 0;
    for (const QString& path : lists) {
        ++number;
        // Numbered for the keyboard; the full path shows in the status tip, the name is what people recognise.
        const QString name = QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action =
            m_recentListsMenu->addAction(number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(name) : name);
        action->setObjectName(QStringLiteral("recentList%1").arg(number));
        action->setData(path);
        action->setStatusTip(QDir::toNativeSeparators(path));
        action->setToolTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] { importRecentList(path); });
    }
    m_recentListsMenu->addSeparator();
    QAction* clear = m_recentListsMenu->addAction(tr("&Clear Recent Lists"));
    clear->setObjectName(QStringLiteral("clearRecentLists"));
    connect(clear, &QAction::triggered, this, [this] {
        for (const QString& path : QStringList(m_recent.lists()))
            m_recent.removeList(path);
        storeRecentPlaces();
        fillRecentListsMenu();
    });
}

void MainWindow::importRecentList(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        m_prompts.message(this, QMessageBox::Critical,
                          tr("The list file \"%1\" no longer exists.").arg(QDir::toNativeSeparators(path)),
                          QMessageBox::Ok, QMessageBox::Ok);
        m_recent.removeList(path);
        storeRecentPlaces();
        fillRecentListsMenu();
        return;
    }
    importListFrom(path);
}

void MainWindow::rememberList(const QString& path)
{
    m_recent.addList(path);
    m_recent.useFile(RecentPlaces::Purpose::Lists, path);
    storeRecentPlaces();
    fillRecentListsMenu();
}

void MainWindow::rememberFolder(RecentPlaces::Purpose purpose, const QString& path, bool isFolder)
{
    m_recent.useFile(purpose, path, isFolder);
    storeRecentPlaces();
}

void MainWindow::storeRecentPlaces()
{
    // A convenience only: when it cannot be kept, the program works on and starts without it next time; the
    // options, which matter, report a failed write.
    const QString path = m_paths.settingsFolder + QStringLiteral("recent.ini");
    if (makeFolderFor(path).isEmpty())
        m_recent.save(path);
}
