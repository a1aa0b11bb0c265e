#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vellumo-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLUMO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("cli", "Joins PDF documents and image files into one PDF."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}
