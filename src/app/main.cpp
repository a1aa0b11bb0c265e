#include "app/application.h"
#include "app/desktopactions.h"
#include "app/translations.h"
#include "app/userprompts.h"
#include "platform/productinfo.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>

int main(int argc, char* argv[])
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductInfo::name());
    QApplication::setApplicationVersion(QStringLiteral(VELLUMO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vellumo"));
    installTranslations(QLocale::system().uiLanguages());

    // Files named on the command line are accepted and ignored: the list always starts empty.
    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::translate("main", "Joins PDF documents and pictures into one PDF."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QApplication::translate("main", "Ignored."),
                                 QStringLiteral("[files...]"));
    parser.process(app);

    QtUserPrompts prompts;
    SystemDesktopActions desktop;
    Application theApp(prompts, desktop, AppPaths::system());
    if (!theApp.initInstance())
        return 1;
    return app.exec();
}
