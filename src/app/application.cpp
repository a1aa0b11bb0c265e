/*
 * Places and builds the main window. placeMainWindow turns a screen rectangle into a position and
 * size, and initInstance creates the window, applies that placement and shows it; only then does
 * it attach the OpenRequests that pass it files from outside.
 */
#include "app/application.h"

#include "app/openrequests.h"
#include "controls/svgicon.h"
#include "platform/productinfo.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

StartupPlacement placeMainWindow(const QRect& screen)
{
    StartupPlacement placement;
    // Halves round half up. A 1366 by 768 screen gives 683 and 384, so the window starts at 233,
    // 114 and keeps its full size.
    const int halfWidth = int(screen.width() * 0.5 + 0.5);
    const int halfHeight = int(screen.height() * 0.5 + 0.5);
    int x = halfWidth - 450;
    if (x < 0) {
        // An 800-pixel-wide screen gives x = -50, so the 700-wide window goes to x = 50.
        x = halfWidth - 350;
        placement.small = true;
    }
    int y = halfHeight - 270;
    if (y < 0) {
        y = halfHeight - 250;
        placement.small = true;
    }
    // A screen narrower or lower than the small window would push its title bar off the screen.
    x = std::max(x, 0);
    y = std::max(y, 0);
    const QSize size = placement.small ? QSize(700, 500) : QSize(900, 540);
    placement.geometry = QRect(QPoint(screen.x() + x, screen.y() + y), size);
    return placement;
}

Application::Application(UserPrompts& prompts, DesktopActions& desktop, AppPaths paths)
    : m_prompts(prompts), m_desktop(desktop), m_paths(std::move(paths))
{}

Application::~Application() = default;

bool Application::initInstance()
{
    m_frame = std::make_unique<MainWindow>(m_list, m_prompts, m_desktop, m_paths);
    // The unique_ptr owns the window, and deletion on close would free it a second time.
    m_frame->setAttribute(Qt::WA_DeleteOnClose, false);

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    m_placement = placeMainWindow(screenRect);
    m_frame->resize(m_placement.geometry.size());
    m_frame->move(m_placement.geometry.topLeft());
    m_frame->setWindowTitle(ProductInfo::name());
    m_frame->setWindowIcon(svgIcon(QStringLiteral(":/icons/vellumo.svg")));
    m_frame->show();
    m_openRequests = std::make_unique<OpenRequests>(*m_frame);
    return true;
}
