/*
 * Runs the info command: it parses options and file names, probes each file through reportFile
 * with one PDF engine, and prints either one tab-separated line per file or, with --json, a single
 * document built by JsonReport. Arguments are read in order, so a --password value applies to
 * every file named after it until the next --password. The error log keeps what reaches standard
 * error only when JSON is asked for, so the document can repeat those messages. Every path but
 * --help ends in report.finish, which prints the document when enabled and returns the status.
 */
#include "clicommands.h"
#include "errorlog.h"
#include "inforeport.h"
#include "jsonreport.h"
#include "mergearguments.h"

#include "filelist/fileprobe.h"
#include "pdf/pdfcomponent.h"

#include <QDir>
#include <QTextStream>

namespace {

const char usage[] = "Usage: vellumo-cli info [--json] [--password P] FILE...\n"
                     "Probes each file as adding it to the list does and prints one line per file: the texts of the\n"
                     "list's columns Name, Pages, Merge Method, Password, Size, Path and Information, separated by\n"
                     "tabs. --password applies to the files that follow it. --json prints one JSON document instead.\n"
                     "Exit status: 0 every file is readable, 1 bad arguments, 3 a file is not readable.\n";

// One line per file, whatever a title or a path holds.
QString oneField(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

int runInfoCommand(const QStringList& arguments, const QList<QByteArray>& rawArguments)
{
    QTextStream out(stdout);
    // JSON is detected before parsing so that even a usage error is reported as JSON; the word
    // after --password is skipped, so a password spelled "--json" does not turn JSON on.
    const bool json = jsonRequested(arguments, {u"--password"});
    ErrorLog errorLog(json);
    QTextStream& err = errorLog.stream();
    JsonReport report(json, QStringLiteral("info"), errorLog);

    QList<InfoArgument> files;
    QString password;
    bool onlyFiles = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!onlyFiles && argument == QLatin1String("--")) {
            onlyFiles = true;
            continue;
        }
        if (!onlyFiles && (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            out << usage;
            return CliExit::Ok;
        }
        if (!onlyFiles && argument == QLatin1String("--json"))
            continue;
        if (!onlyFiles && argument.startsWith(QLatin1Char('-'))) {
            QString error;
            // takeOptionValue returns true for any form of --password; a missing value leaves
            // error set, which falls through to the usage message. No other option takes a value
            // here.
            if (takeOptionValue(arguments, i, u"--password", u"", password, error)) {
                if (error.isEmpty())
                    continue;
            } else {
                error = QStringLiteral("unknown option %1").arg(argument);
            }
            err << "vellumo-cli info: " << error << "\n" << usage;
            return report.finish(CliExit::Usage);
        }
        if (argument.isEmpty()) {
            err << "vellumo-cli info: an empty file name\n";
            return report.finish(CliExit::Usage);
        }
        // rawArguments may be shorter than arguments (it defaults to empty); an empty raw name
        // makes reportFile encode the decoded path instead.
        const QByteArray raw = i < rawArguments.size() ? rawArguments.at(i) : QByteArray();
        files.append({QDir::cleanPath(QDir::current().absoluteFilePath(argument)),
                      raw.isEmpty() ? QByteArray() : absoluteNameBytes(raw), password});
    }
    if (files.isEmpty()) {
        err << "vellumo-cli info: no files\n" << usage;
        return report.finish(CliExit::Usage);
    }

    const std::unique_ptr<PdfComponent> pdf = PdfComponent::create();
    if (!pdf) {
        err << "vellumo-cli info: " << engineUnavailableText() << "\n";
        return report.finish(CliExit::Incomplete);
    }

    bool allReadable = true;
    QList<InfoFileReport> reports;
    for (const InfoArgument& file : std::as_const(files)) {
        InfoFileReport probed = reportFile(file, *pdf);
        // An unreadable file does not stop the loop: every file is still probed, and only the
        // final status turns into 3.
        if (!probed.readable)
            allReadable = false;
        if (json) {
            reports.append(std::move(probed));
            continue;
        }
        QStringList texts = probed.columns;
        for (QString& text : texts)
            text = oneField(text);
        out << texts.join(QLatin1Char('\t')) << '\n';
        // Flushed per file so a reader sees each line as soon as that file is probed, not after
        // the whole list.
        out.flush();
    }
    // In text mode reports stays empty; the empty "files" array is harmless because finish prints
    // nothing when JSON is off.
    report.setInfoFiles(reports);
    return report.finish(allReadable ? CliExit::Ok : CliExit::Incomplete);
}
