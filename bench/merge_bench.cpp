// Merges PDF files into one with the engine, as a merge job does: load each input, append all its
// pages to the output, drop the output's initial blank page, save. Run by run-merge-bench.sh beside
// a peer tool on the same inputs.
//
// usage: merge_bench OUTPUT.pdf INPUT.pdf...

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: merge_bench OUTPUT.pdf INPUT.pdf...\n");
        return 2;
    }
    PdfComponent pdf;
    const int output = pdf.NewDocument();
    if (output <= 0) {
        std::fprintf(stderr, "cannot make the output document (code %d)\n", pdf.LastErrorCode());
        return 1;
    }
    QList<int> inputs;
    for (qsizetype i = 2; i < args.size(); ++i) {
        if (pdf.LoadFromFile(args[i]) != 1) {
            std::fprintf(stderr, "cannot load %s (code %d)\n", qPrintable(args[i]), pdf.LastErrorCode());
            return 1;
        }
        const int document = pdf.SelectedDocument();
        const int pages = pdf.PageCount();
        inputs.append(document);
        pdf.SelectDocument(output);
        if (pdf.CopyPageRanges(document, QStringLiteral("1 - ") + QString::number(pages)) != 1) {
            std::fprintf(stderr, "cannot copy from %s (code %d)\n", qPrintable(args[i]), pdf.LastErrorCode());
            return 1;
        }
    }
    pdf.SelectDocument(output);
    pdf.DeletePages(1, 1);
    const int pages = pdf.PageCount();
    if (pdf.SaveToFile(args[1]) != 1) {
        std::fprintf(stderr, "cannot save %s (code %d)\n", qPrintable(args[1]), pdf.LastErrorCode());
        return 1;
    }
    // Reported before the documents go: a first allocation after freeing them all would make
    // the allocator sort through the whole freed heap, and time it here.
    std::printf("%d pages\n", pages);
    std::fflush(stdout);
    pdf.RemoveDocument(output);
    for (int document : inputs) {
        pdf.RemoveDocument(document);
    }
    return 0;
}
