#include "app/desktopactions.h"

#include "platform/shellopen.h"
#include "platform/startwithlogin.h"

bool SystemDesktopActions::open(const QString& target)
{
    return OpenInDefaultHandler(target);
}

void SystemDesktopActions::reveal(const QString& filePath)
{
    RevealInFileManager(filePath);
}

int SystemDesktopActions::setStartWithLogin(bool on)
{
    return SetStartWithLogin(on);
}
