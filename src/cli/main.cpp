/*
 * Dispatches the first argument to info, merge or plan, handing each one the remaining arguments
 * both decoded and as the raw bytes from argv. Anything else falls to QCommandLineParser, which
 * handles --help and --version or ends with a usage error.
 */
#include "clicommands.h"

#include "platform/terminal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // A reader that closes standard output early (| head) must not kill a merge that wrote its file: the lines
    // it no longer wants are dropped, and the exit status still tells the result.
    Terminal::ignoreBrokenPipe();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vellumo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLUMO_VERSION));

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
        const QString command = arguments.at(1);
        const QStringList rest = arguments.mid(2);
        // Both rest and raw drop the program name and the command, so index i names the same
        // argument in each; with only a command given, the range is empty.
        const QList<QByteArray> raw(argv + 2, argv + argc);
        if (command == QLatin1String("info"))
            return runInfoCommand(rest, raw);
        if (command == QLatin1String("merge"))
            return runMergeCommand(rest, raw);
        if (command == QLatin1String("plan"))
            return runPlanCommand(rest, raw);
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "cli", "Joins PDF documents and image files into one PDF.\n\n"
               "Commands:\n"
               "  info [--password P] FILE...      what the list would show for each file\n"
               "  merge -o OUTPUT [options] [INPUT...]  merge into OUTPUT\n"
               "  plan [options] [INPUT...]        the planned output pages, one per line\n\n"
               "Run a command with --help for its options."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), QCoreApplication::translate("cli", "info, merge or plan"));
    // process() ends the program itself for --help, --version and any unknown option; past it, any
    // positional argument is an unknown command.
    parser.process(app);
    if (!parser.positionalArguments().isEmpty()) {
        QTextStream(stderr) << QCoreApplication::translate("cli", "Unknown command: %1\n")
                                   .arg(parser.positionalArguments().constFirst());
        return CliExit::Usage;
    }
    // With no arguments at all, showHelp prints the help and exits with the usage status, so
    // control never leaves this call.
    parser.showHelp(CliExit::Usage);
}
