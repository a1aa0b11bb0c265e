#include "app/commandline.h"

#include "app/translations.h"
#include "platform/productinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace CommandLine {

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "Joins PDF documents and pictures into one PDF. The files given are "
                                            "added to the list; when the program is already running, to its list."));
    // Without --help-all: Qt's own options are not listed when the help is given without a window system.
    parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QCoreApplication::translate("main", "Displays this help.")));
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QCoreApplication::translate("main", "Files to add."),
                                 QStringLiteral("[files...]"));
}

void answerWithoutWindow(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    describe(parser);
    // Options of the window system (-platform, -style) are unknown here; they are checked once the application
    // has taken its own.
    parser.parse(arguments);
    const bool help = parser.isSet(QStringLiteral("help"));
    if (!help && !parser.isSet(QStringLiteral("version")))
        return;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(ProductInfo::name());
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLUMO_VERSION));
    installTranslations(QLocale::system().uiLanguages());
    // Described again, now in the person's language.
    QCommandLineParser answer;
    describe(answer);
    if (help)
        answer.showHelp(0);
    answer.showVersion();
}

QStringList filesToOpen(const QCommandLineParser& parser)
{
    QStringList files;
    for (const QString& argument : parser.positionalArguments())
        files.append(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
    return files;
}

} // namespace CommandLine
