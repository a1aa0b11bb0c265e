/*
 * Passes each desktop request straight to the platform functions; the :: prefix calls the free
 * setStartWithLogin, not this override.
 */
#include "app/desktopactions.h"

#include "platform/shellopen.h"
#include "platform/startwithlogin.h"

bool SystemDesktopActions::open(const QString& target)
{
    return openInDefaultHandler(target);
}

void SystemDesktopActions::reveal(const QString& filePath)
{
    revealInFileManager(filePath);
}

int SystemDesktopActions::setStartWithLogin(bool on)
{
    return ::setStartWithLogin(on);
}
