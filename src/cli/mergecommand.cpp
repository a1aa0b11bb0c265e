#include "clicommands.h"

#include <QTextStream>

int runMergeCommand(const QStringList&)
{
    QTextStream(stderr) << "vellumo-cli merge: not available in this build\n";
    return CliExit::NoOutput;
}

int runPlanCommand(const QStringList&)
{
    QTextStream(stderr) << "vellumo-cli plan: not available in this build\n";
    return CliExit::NoOutput;
}
