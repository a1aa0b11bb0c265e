/*
 * Reports whether standard error is a terminal and how wide it is, and stops a write to a closed
 * pipe from ending the program. Each function has a Windows branch and a POSIX branch.
 */
#include "terminal.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <io.h>
#include <stdio.h>
#include <windows.h>
#else
#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace Terminal {

bool standardErrorIsTerminal()
{
#if defined(Q_OS_WIN)
    return _isatty(_fileno(stderr)) != 0;
#else
    // isatty returns 1 for a terminal and 0 otherwise.
    return isatty(STDERR_FILENO) == 1;
#endif
}

void ignoreBrokenPipe()
{
#if !defined(Q_OS_WIN)
    signal(SIGPIPE, SIG_IGN);
#endif
}

int standardErrorColumns()
{
    int columns = 0;
#if defined(Q_OS_WIN)
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
        columns = info.srWindow.Right - info.srWindow.Left + 1;
#else
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0)
        columns = size.ws_col;
#endif
    // A failed query leaves columns at 0, and a zero width reported by the system is treated the
    // same way; both give 80.
    return columns > 0 ? columns : 80;
}

} // namespace Terminal
