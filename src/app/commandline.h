#pragma once

#include <QStringList>

class QCommandLineParser;

// The desktop program's command line: options, and the files to add to the list.
namespace CommandLine {

// The options and arguments `vellumo` takes.
void describe(QCommandLineParser& parser);

// Answers --help and --version and ends the process with status 0; returns when neither is asked. Runs before
// the application connects to a window system, so that both work without a display.
void answerWithoutWindow(int argc, char* argv[]);

// The files named on the command line, as absolute paths: the instance that adds them may run in another folder.
QStringList filesToOpen(const QCommandLineParser& parser);

} // namespace CommandLine
