// Typesets the user guide: reads a Markdown file and writes it as a PDF document.
//     vellumo-helpgen guide.md help.pdf

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // The arguments must be exactly the program name, the Markdown path and the PDF path.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vellumo-helpgen <guide.md> <help.pdf>\n");
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // The guide is read as UTF-8.
    const QString markdown = QString::fromUtf8(source.readAll());

    // Written to a temporary file and renamed, so an interrupted build never leaves half a guide behind.
    QSaveFile target(args.at(2));
    if (!target.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    {
        // The block ends the writer before commit, so everything it writes is in the temporary
        // file when that file is renamed.
        QPdfWriter writer(&target);
        writer.setTitle(QStringLiteral("Vellumo User Guide"));
        writer.setCreator(QStringLiteral("Vellumo (https://vellumo.org)"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The margins are in millimetres, and the 300 dpi resolution sets how finely the text is
        // laid out.
        writer.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
        writer.setResolution(300);

        QTextDocument document;
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPointSizeF(10.5);
        document.setDefaultFont(body);
        // Only the headings and code spans are styled, so the rest keeps the default 10.5 point
        // font.
        document.setDefaultStyleSheet(QStringLiteral("h1 { color: #2f4fd6; } h2 { color: #2f4fd6; } "
                                                     "code { font-family: 'DejaVu Sans Mono'; }"));
        document.setMarkdown(markdown);
        document.print(&writer);
    }
    // If commit fails, any earlier file at the target path is left as it was.
    if (!target.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
