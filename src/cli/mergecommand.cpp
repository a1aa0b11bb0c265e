#include "clicommands.h"
#include "errorlog.h"
#include "interruptwatch.h"
#include "jsonreport.h"
#include "mergearguments.h"
#include "progressline.h"

#include "filelist/fileprobe.h"
#include "filelist/listfile.h"
#include "filelist/passwordunlock.h"
#include "merge/contentspage.h"
#include "merge/mergecontrol.h"
#include "merge/mergejob.h"
#include "merge/mergereport.h"
#include "merge/mergeworker.h"
#include "merge/outputplan.h"
#include "options/mergeoptions.h"
#include "pdf/pdfcomponent.h"
#include "platform/heapsharing.h"
#include "platform/processend.h"
#include "platform/terminal.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <optional>

namespace {

const char mergeUsage[] =
    "Usage: vellumo-cli merge -o OUTPUT [--json] [--options FILE.ini] [--list FILE.lis] [--method TEXT]\n"
    "                         [--password TEXT] [INPUT...]\n"
    "Joins the inputs, PDF documents and images, in the order given into OUTPUT (\".pdf\" is appended unless\n"
    "the name ends in it) and prints each entry's result: its path, a tab, and the text the list shows.\n";
const char planUsage[] =
    "Usage: vellumo-cli plan [--json] [--options FILE.ini] [--list FILE.lis] [--method TEXT] [--password TEXT]\n"
    "                        [INPUT...]\n"
    "Prints the pages the merge would write, one per line: the index of the list entry (from 0;\n"
    "-2 a page of the padding PDF, -3 a blank padding page, -4 a contents page), a blank, and its page\n"
    "number. Contents pages come first; with several pages to a sheet the other pages are those before\n"
    "they are put on sheets.\n";
const char commonUsage[] =
    "  -o, --output FILE   the output PDF (merge only); an existing file is replaced\n"
    "  --json              prints one JSON document on standard output instead of the text, also on errors\n"
    "  --options FILE.ini  the output options; without it, the defaults\n"
    "  --list FILE.lis     appends the entries of a list file here, with their own methods and passwords\n"
    "  --method TEXT       how pages are taken from the inputs that follow: \"Whole\" (the default),\n"
    "                      \"Range:1-3,7,-1\", \"Mix every:2\", \"Reverse mix every:1\",\n"
    "                      \"Reverse mix every:1-Reverse page\" or \"Repeat\"\n"
    "  --password TEXT     opens the protected PDF inputs that follow (\"\" for none)\n"
    "  --                  every argument after it is an input\n";
const char mergeExitUsage[] =
    "Exit status: 0 every entry merged; 1 bad arguments; 2 no output written (nothing to add, a locked input,\n"
    "stopped, or the output could not be written); 3 written, but an entry failed or an option was not applied.\n"
    "Ctrl-C stops the merge and writes nothing; a second Ctrl-C quits at once.\n";
const char planExitUsage[] = "Exit status: 0 planned; 1 bad arguments; 2 a locked input or no engine.\n";

constexpr int notFinished = -1;

// The options that take a value, whose value is never taken for an option itself.
const QList<QStringView> valueOptions = {u"-o", u"--output", u"--options", u"--list", u"--method", u"--password"};

// Far above any real list or options file, and small enough that reading one cannot exhaust memory.
constexpr qint64 maxSettingsFileBytes = qint64(256) * 1024 * 1024;

QString prefix(bool merge)
{
    return merge ? QStringLiteral("vellumo-cli merge: ") : QStringLiteral("vellumo-cli plan: ");
}

// Why a list or options file cannot be read as one, or "": only regular files of a sane size are, so that a pipe
// cannot keep the command waiting for ever nor a device feed it until memory runs out.
QString settingsFileProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("it does not exist");
    if (!info.isFile())
        return info.isDir() ? QStringLiteral("it is a folder") : QStringLiteral("it is not a regular file");
    if (!info.isReadable())
        return QStringLiteral("no permission to read it");
    if (info.size() > maxSettingsFileBytes)
        return QStringLiteral("it is larger than %1 MB").arg(maxSettingsFileBytes / (1024 * 1024));
    return {};
}

// Builds the list in argument order: each input probed with its own method and password through one engine, each
// list file appended as importing it does. For a merge, the engine keeps what it parsed, so that the merge, given
// the same engine, parses no input again. Returns notFinished, or the exit status when it cannot go on.
int buildList(bool merge, const MergeArguments& arguments, MergeFileList& list, std::shared_ptr<PdfComponent>& pdf,
              QTextStream& err)
{
    for (const InputArgument& input : arguments.inputs) {
        if (InterruptWatch::interrupted())
            return notFinished; // the caller reports the stop
        if (input.kind == InputArgument::Kind::List) {
            // A list file made by hand may name its files relative to itself, so that it can travel with them.
            // They are probed from the list's folder and then kept with their full paths: the merge runs later,
            // from wherever the program was started.
            if (const QString problem = settingsFileProblem(input.path); !problem.isEmpty()) {
                err << prefix(merge) << "cannot read the list file " << input.path << ": " << problem << "\n";
                return CliExit::Usage;
            }
            const qsizetype first = list.size();
            const QString folder = QFileInfo(input.path).absolutePath();
            const QString previousCurrent = QDir::currentPath();
            QDir::setCurrent(folder);
            const LoadListResult loaded = loadList(input.path, list);
            QDir::setCurrent(previousCurrent);
            for (qsizetype i = first; i < list.size(); ++i) {
                if (QDir::isRelativePath(list[i].FilePath))
                    list[i].FilePath = QDir::cleanPath(QDir(folder).absoluteFilePath(list[i].FilePath));
            }
            switch (loaded) {
            case LoadListResult::Loaded:
                break;
            case LoadListResult::EngineUnavailable:
                err << prefix(merge) << engineUnavailableText() << "\n";
                return CliExit::NoOutput;
            case LoadListResult::Unreadable:
                err << prefix(merge) << "cannot read the list file " << input.path << "\n";
                return CliExit::Usage;
            }
            continue;
        }
        if (!pdf) {
            pdf = PdfComponent::create();
            if (!pdf) {
                err << prefix(merge) << engineUnavailableText() << "\n";
                return CliExit::NoOutput;
            }
            pdf->keepParsesForLoading(merge);
        }
        MergeFileItem item;
        item.Method = input.method;
        probeFile(input.password, input.path, item, *pdf);
        item.resetMixCursor(); // after the probe: a reversed mix starts from the last page
        list.append(item);
    }
    return notFinished;
}

// A locked entry cannot give pages; like the desktop's Merge command, refuse the whole job and name each one.
bool refuseLockedEntries(bool merge, const MergeFileList& list, QTextStream& err)
{
    bool locked = false;
    for (const MergeFileItem& item : list) {
        if (!item.Accessible) {
            err << prefix(merge) << item.FilePath << ": " << lockedFileText() << "\n";
            locked = true;
        }
    }
    if (locked)
        err << prefix(merge) << "give the password with --password before the file\n";
    return locked;
}

// Reads --options. A file in which no section is one of the options' is refused rather than taken as all the
// defaults; names this program does not know are told, since a mistyped key leaves its option at the default.
bool loadOptionsFile(bool merge, const QString& path, MergeOptions& options, QTextStream& err)
{
    QString problem = settingsFileProblem(path);
    const MergeOptions::FileReview review =
        problem.isEmpty() ? MergeOptions::reviewFile(path) : MergeOptions::FileReview{};
    if (problem.isEmpty() && !review.readable)
        problem = QStringLiteral("it cannot be read");
    if (problem.isEmpty() && !review.hasKnownSection)
        problem = QStringLiteral("it holds none of the options' sections (such as [General] or [Security])");
    if (problem.isEmpty() && !options.load(path))
        problem = QStringLiteral("it cannot be read");
    if (!problem.isEmpty()) {
        err << prefix(merge) << "cannot use the options file " << path << ": " << problem << "\n";
        return false;
    }
    for (const QString& section : review.unknownSections)
        err << prefix(merge) << "warning: " << path << ": unknown section [" << section << "] ignored\n";
    for (const QString& key : review.unknownKeys)
        err << prefix(merge) << "warning: " << path << ": unknown key \"" << key << "\" ignored\n";
    return true;
}

// Shared start of both commands: arguments, list, options, and the engine that probed the list (none when the list
// needed none). Returns notFinished when the command goes on, CliExit::Ok when only the usage was asked for, and
// otherwise the exit status, having told report why the command ended early.
int prepare(bool merge, const QStringList& rawArguments, MergeArguments& arguments, MergeFileList& list,
            MergeOptions& options, std::shared_ptr<PdfComponent>& pdf, QTextStream& err, JsonReport& report,
            const QList<QByteArray>& systemArguments)
{
    QTextStream out(stdout);
    QString error;
    if (!parseMergeArguments(rawArguments, merge, arguments, error, systemArguments)) {
        err << prefix(merge) << error << "\n" << (merge ? mergeUsage : planUsage) << commonUsage;
        report.setOutcome(QStringLiteral("bad-arguments"));
        report.setRefusedName(arguments.refusedName);
        return CliExit::Usage;
    }
    if (arguments.help) {
        out << (merge ? mergeUsage : planUsage) << commonUsage << (merge ? mergeExitUsage : planExitUsage);
        return CliExit::Ok;
    }
    for (const QString& warning : std::as_const(arguments.warnings))
        err << prefix(merge) << warning << "\n";

    if (!arguments.optionsPath.isEmpty() && !loadOptionsFile(merge, arguments.optionsPath, options, err)) {
        report.setOutcome(QStringLiteral("bad-arguments"));
        return CliExit::Usage;
    }

    const int built = buildList(merge, arguments, list, pdf, err);
    report.setEntries(list);
    if (built != notFinished) {
        report.setOutcome(built == CliExit::Usage ? QStringLiteral("bad-arguments") : QStringLiteral("failed"));
        return built;
    }
    if (InterruptWatch::interrupted()) {
        err << prefix(merge) << mergeStoppedText() << "\n";
        report.setOutcome(QStringLiteral("stopped"));
        return CliExit::NoOutput;
    }
    if (refuseLockedEntries(merge, list, err)) {
        report.setOutcome(QStringLiteral("refused"));
        return CliExit::NoOutput;
    }
    return notFinished;
}

int exitStatusOf(MergeOutcome outcome)
{
    switch (outcome) {
    case MergeOutcome::Written:
        return CliExit::Ok;
    case MergeOutcome::WrittenWithProblems:
        return CliExit::Incomplete;
    case MergeOutcome::NothingAdded:
    case MergeOutcome::Stopped:
    case MergeOutcome::Failed:
        break;
    }
    return CliExit::NoOutput;
}

// The result each entry's row shows once the merge has ended. Nothing of an entry is anywhere when no output was
// written, whatever it was reported while merging.
QStringList entryResults(const MergeFileList& list, const QList<std::optional<QString>>& reported,
                         const MergeResult& result)
{
    const bool written = mergeWroteOutput(result.outcome);
    QStringList texts;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString text = reported.at(i).value_or(notMergedText(result.outcome));
        if (!written && !result.failedIndexes.contains(int(i)))
            text = notMergedText(result.outcome);
        texts.append(text);
    }
    return texts;
}

} // namespace

int runPlanCommand(const QStringList& rawArguments, const QList<QByteArray>& systemArguments)
{
    const bool json = jsonRequested(rawArguments, valueOptions);
    ErrorLog errorLog(json);
    QTextStream& err = errorLog.stream();
    JsonReport report(json, QStringLiteral("plan"), errorLog);

    MergeArguments arguments;
    MergeFileList list;
    MergeOptions options;
    std::shared_ptr<PdfComponent> pdf;
    const int prepared = prepare(false, rawArguments, arguments, list, options, pdf, err, report, systemArguments);
    if (prepared == CliExit::Ok)
        return prepared;
    if (prepared != notFinished)
        return report.finish(prepared);

    OutputPlan map;
    QStringList problems;
    planOutputPages(list, options, map, &problems);
    for (const QString& problem : std::as_const(problems))
        err << "vellumo-cli plan: " << problem << "\n";
    err.flush();
    if (json) {
        report.setPlan(map, problems);
        return report.finish(CliExit::Ok);
    }
    QTextStream out(stdout);
    // Contents pages come first; the merge makes them after any page layout.
    const int contentsPages = plannedContentsPages(list, options, map);
    for (int page = 1; page <= contentsPages; ++page)
        out << PlannedPage::ContentsPage << ' ' << page << '\n';
    for (const PlannedPage& page : std::as_const(map))
        out << page.entry << ' ' << page.page << '\n';
    return CliExit::Ok;
}

int runMergeCommand(const QStringList& rawArguments, const QList<QByteArray>& systemArguments)
{
    // From here on Ctrl-C is a request to stop, honoured between inputs while probing and at the worker's next
    // safe point while merging, so that an interrupted merge leaves no partial output behind.
    InterruptWatch interrupts;
    // The probes' freed memory is then reused by the worker instead of adding to the peak.
    shareOneHeapAcrossThreads();
    growHeapInLargeSteps();

    const bool json = jsonRequested(rawArguments, valueOptions);
    ErrorLog errorLog(json);
    QTextStream& err = errorLog.stream();
    JsonReport report(json, QStringLiteral("merge"), errorLog);

    MergeArguments arguments;
    MergeFileList list;
    MergeOptions options;
    std::shared_ptr<PdfComponent> pdf;
    const int prepared = prepare(true, rawArguments, arguments, list, options, pdf, err, report, systemArguments);
    if (prepared == CliExit::Ok)
        return prepared;
    if (prepared != notFinished)
        return report.finish(prepared);

    QTextStream out(stdout);
    if (list.isEmpty()) {
        err << "vellumo-cli merge: the list is empty: nothing to merge\n";
        report.setOutcome(QStringLiteral("nothing-added"));
        return report.finish(CliExit::NoOutput);
    }

    // Files saved again since they were probed are taken as they are now, by the plan as by the merge.
    if (const auto pdf = PdfComponent::create())
        reprobeChangedEntries(list, *pdf);
    report.setEntries(list);

    MergeJob job;
    job.options = options;
    job.outputPath = arguments.outputPath;
    job.items = list;
    job.engine = pdf;
    // Nothing is freed at the end when the process may leave that to the system (see below).
    const bool endWithoutCleanup = processMayEndWithoutCleanup();
    job.leaveDocumentsLoaded = endWithoutCleanup;
    OutputPlan map;
    job.totalPages = planOutputPages(list, options, map);
    if (InterruptWatch::interrupted()) {
        err << "vellumo-cli merge: " << mergeStoppedText() << "\n";
        report.setOutcome(QStringLiteral("stopped"));
        return report.finish(CliExit::NoOutput);
    }

    const bool terminal = Terminal::standardErrorIsTerminal();
    ProgressLine progress(terminal, terminal ? Terminal::standardErrorColumns() : 80);
    QList<std::optional<QString>> results(list.size());

    MergeControl control;
    MergeWorker worker(std::move(job), control);
    QThread thread;
    thread.setObjectName(QStringLiteral("merge"));
    worker.moveToThread(&thread);
    QEventLoop loop;

    QObject::connect(&thread, &QThread::started, &worker, &MergeWorker::run);
    // The worker's last act: its thread may end, and with it the wait below.
    QObject::connect(&worker, &MergeWorker::finished, &thread, &QThread::quit, Qt::DirectConnection);
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QObject::connect(
        &worker, &MergeWorker::entryReported, &loop,
        [&results](int index, const QString& text, int) {
            if (index >= 0 && index < results.size())
                results[index] = text;
        },
        Qt::QueuedConnection);
    QObject::connect(
        &worker, &MergeWorker::progressRangeChanged, &loop,
        [&progress](int minimum, int maximum) { progress.setRange(minimum, maximum); }, Qt::QueuedConnection);
    QObject::connect(
        &worker, &MergeWorker::progressChanged, &loop, [&progress](int value) { progress.setValue(value); },
        Qt::QueuedConnection);
    QObject::connect(
        &worker, &MergeWorker::statusChanged, &loop, [&progress](const QString& text) { progress.setStatus(text); },
        Qt::QueuedConnection);
    QObject::connect(&interrupts, &InterruptWatch::interruptRequested, &loop, [&] {
        control.requestStop();
        progress.clear();
        err << "vellumo-cli merge: stopping (Ctrl-C again quits at once)\n";
        err.flush();
    });

    thread.start();
    loop.exec();
    thread.wait();
    progress.clear();

    const MergeResult& result = worker.result();
    const bool written = mergeWroteOutput(result.outcome);
    const QStringList texts = entryResults(list, results, result);
    if (!json) {
        for (qsizetype i = 0; i < list.size(); ++i)
            out << list.at(i).FilePath << '\t' << texts.at(i) << '\n';
        out.flush();
    }

    // The same report the window gives, one line each.
    const QStringList summary = mergeSummary(result, list).split(QLatin1Char('\n'));
    for (const QString& line : summary)
        err << "vellumo-cli merge: " << line << "\n";
    if (written)
        err << "vellumo-cli merge: wrote " << arguments.outputPath << "\n";
    err.flush();
    report.setMergeResult(result, arguments.outputPath, texts);
    const int status = report.finish(exitStatusOf(result.outcome));
    // Everything is written, closed and reported: taking the documents and the list apart would only delay
    // the end of the process.
    if (endWithoutCleanup) {
        out.flush();
        err.flush();
        endProcessWithoutCleanup(status);
    }
    return status;
}
