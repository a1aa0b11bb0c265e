#include "clicommands.h"
#include "mergearguments.h"

#include "filelist/fileprobe.h"
#include "filelist/rowtexts.h"
#include "pdf/pdfcomponent.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char usage[] = "Usage: vellumo-cli info [--password P] FILE...\n"
                     "Probes each file as adding it to the list does and prints one line per file: the texts of the\n"
                     "list's columns Name, Pages, Merge Method, Password, Size, Path and Information, separated by\n"
                     "tabs. --password applies to the files that follow it.\n"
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

bool isPdfPath(const QString& path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

} // namespace

int runInfoCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);

    struct File
    {
        QString path;
        QString password;
    };
    QList<File> files;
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
        if (!onlyFiles && argument.startsWith(QLatin1Char('-'))) {
            QString error;
            if (takeOptionValue(arguments, i, u"--password", u"", password, error)) {
                if (error.isEmpty())
                    continue;
            } else {
                error = QStringLiteral("unknown option %1").arg(argument);
            }
            err << "vellumo-cli info: " << error << "\n" << usage;
            return CliExit::Usage;
        }
        if (argument.isEmpty()) {
            err << "vellumo-cli info: an empty file name\n";
            return CliExit::Usage;
        }
        files.append({QDir::cleanPath(QDir::current().absoluteFilePath(argument)), password});
    }
    if (files.isEmpty()) {
        err << "vellumo-cli info: no files\n" << usage;
        return CliExit::Usage;
    }

    const std::unique_ptr<PdfComponent> pdf = PdfComponent::create();
    if (!pdf) {
        err << "vellumo-cli info: Failed to add PDF documents! Error code:100\n";
        return CliExit::Incomplete;
    }

    bool allReadable = true;
    for (const File& file : files) {
        MergeFileItem item;
        const int probed = probeFile(file.password, file.path, item, *pdf);
        QStringList texts = ::rowTexts(item);
        for (QString& text : texts)
            text = oneField(text);
        out << texts.join(QLatin1Char('\t')) << '\n';
        out.flush();

        // The probe takes any file that is not a PDF for an image without opening it (the merge finds out), so
        // here such a file counts as readable only when it is there to be read.
        const QFileInfo info(file.path);
        const bool readable = probed == 1 && (isPdfPath(file.path) || (info.isFile() && info.isReadable()));
        if (!readable)
            allReadable = false;
    }
    return allReadable ? CliExit::Ok : CliExit::Incomplete;
}
