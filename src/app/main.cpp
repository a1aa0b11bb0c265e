/*
 * Starts the desktop program. It sets up Qt and the translations, then parses the command line. If
 * another instance is already running, the files are handed to it and this process exits with 0.
 * Otherwise it builds the Application and routes both files sent later by other instances and the
 * files named now through OpenRequests. It returns 1 if the application fails to initialise.
 */
#include "app/application.h"
#include "app/commandline.h"
#include "app/desktopactions.h"
#include "app/openrequests.h"
#include "app/singleinstance.h"
#include "app/translations.h"
#include "app/userprompts.h"
#include "platform/productinfo.h"
#include "platform/userruntimefolder.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QTimer>

int main(int argc, char* argv[])
{
    // Gets the raw arguments before any QApplication object exists.
    CommandLine::answerWithoutWindow(argc, argv);

    // Must be set before the QApplication is built. PassThrough keeps fractional screen scale
    // factors instead of rounding them.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductInfo::name());
    QApplication::setApplicationVersion(QStringLiteral(VELLUMO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vellumo"));
    installTranslations(QLocale::system().uiLanguages());

    QCommandLineParser parser;
    CommandLine::describe(parser);
    // process handles Qt's standard options and parse errors itself, before any window is made.
    parser.process(app);
    const QStringList files = CommandLine::filesToOpen(parser);

    // A window is open already: its list takes the files, and this start is done.
    SingleInstance instance(UserRuntimeFolder::path());
    if (instance.start(files) == SingleInstance::Role::HandedOff)
        return 0;

    QtUserPrompts prompts;
    SystemDesktopActions desktop;
    Application theApp(prompts, desktop, AppPaths::system());
    if (!theApp.initInstance())
        return 1;
    OpenRequests* requests = theApp.openRequests();
    // Files sent later by another start go to the same open path as the command-line files.
    QObject::connect(&instance, &SingleInstance::filesReceived, requests, &OpenRequests::open);
    // The window appears first; probing the files may take a moment.
    if (!files.isEmpty())
        QTimer::singleShot(0, requests, [requests, files] { requests->open(files); });
    return app.exec();
}
