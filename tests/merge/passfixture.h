#pragma once

// One output pass run by hand: the component, the options and the list a merge would hand it, over a file that
// a test wrote.

#include "filelist/mergefileitem.h"
#include "merge/outputpasses.h"
#include "options/mergeoptions.h"
#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace passtest {

struct PassRun
{
    std::unique_ptr<PdfComponent> pdf = PdfComponent::create();
    QString filePath;     // read into the document before the pass, written back when the pass changed it
    QString loadPassword; // opens filePath
    QString outputFileName = QStringLiteral("out.pdf");
    MergeOptions options;
    MergeFileList items;
    QList<int> firstOutputPage;
    OutputPlan pageSources;
    QList<PdfOutline> entryOutlines;
    mutable int document = 0; // 0 when filePath does not load

    // The document read from filePath, as a merge hands it to the passes.
    PassContext context() const
    {
        if (document == 0) {
            pdf->SetAdvancePassword(loadPassword);
            if (pdf->LoadFromFile(filePath) == 1)
                document = pdf->SelectedDocument();
            pdf->SetAdvancePassword(QString());
        }
        return PassContext{*pdf, document, outputFileName, options, items, firstOutputPage, pageSources, entryOutlines};
    }
    // Runs the pass and, when it changed the document, saves it back over filePath.
    PassResult run(PassResult (*pass)(const PassContext&)) const
    {
        const PassResult result = pass(context());
        if (result.status == PassStatus::Changed)
            save();
        return result;
    }
    // Runs every pass as a merge does and saves the document back.
    PassRunResult runAll() const
    {
        const PassRunResult result = runOutputPasses(context(), [](int) { return true; });
        save();
        return result;
    }
    void save() const
    {
        pdf->SelectDocument(document);
        if (pdf->SaveToFile(filePath) != 1)
            qWarning("the changed document was not saved");
    }
};

inline MergeFileItem entry(const QString& fileName, int pages)
{
    MergeFileItem item;
    item.FileName = fileName;
    item.FilePath = QStringLiteral("/inputs/") + fileName;
    item.FilePageCount = pages;
    item.Accessible = true;
    return item;
}

inline testsupport::PageSpec pageSpec(const QString& text, double width, double height, int rotate = 0,
                                      std::optional<QRectF> cropBox = std::nullopt)
{
    testsupport::PageSpec spec;
    spec.text = text;
    spec.width = width;
    spec.height = height;
    spec.rotate = rotate;
    spec.cropBox = cropBox;
    return spec;
}

// The bytes of a file, to tell whether a pass wrote it.
inline QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace passtest
