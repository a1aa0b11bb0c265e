#pragma once

// Runs the real vellumo-cli, as scripts and people do, and keeps what it printed.

#include "support/processrun.h"

namespace clitest {

using CliRun = testsupport::ProcessRun;

inline CliRun runCli(const QStringList& arguments, const QString& workingDirectory = QString(), int timeoutMs = 120000)
{
    return testsupport::runProcess(QStringLiteral(VELLUMO_CLI_PATH), arguments, workingDirectory, timeoutMs);
}

} // namespace clitest
