#include "clicommands.h"

#include <QTextStream>

int runInfoCommand(const QStringList&)
{
    QTextStream(stderr) << "vellumo-cli info: not available in this build\n";
    return CliExit::Usage;
}
