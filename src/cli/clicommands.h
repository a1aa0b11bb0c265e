#pragma once

#include <QStringList>

// Exit statuses shared by the commands.
namespace CliExit {
constexpr int Ok = 0;
constexpr int Usage = 1;      // bad arguments
constexpr int NoOutput = 2;   // merge: no output was written
constexpr int Incomplete = 3; // info: a file was not readable; merge: written, but an entry or option failed
} // namespace CliExit

// Each takes the arguments after the command's name, and rawArguments, the same arguments as the system passed
// them (the file system's encoding), to tell the names that did not decode.
int runInfoCommand(const QStringList& arguments, const QList<QByteArray>& rawArguments = {});  // "info"
int runMergeCommand(const QStringList& arguments, const QList<QByteArray>& rawArguments = {}); // "merge"
int runPlanCommand(const QStringList& arguments, const QList<QByteArray>& rawArguments = {});  // "plan"
