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
    QString filePath;
    QString loadPassword;
    QString outputFileName = QStringLiteral("out.pdf");
    MergeOptions options;
    MergeFileList items;
    QList<int> firstOutputPage;

    PassContext context() const
    {
        return PassContext{*pdf, filePath, loadPassword, outputFileName, options, items, firstOutputPage};
    }
    PassResult run(PassResult (*pass)(const PassContext&)) const { return pass(context()); }
};

inline MergeFileItem entry(const QString& fileName, int pages)
{
    MergeFileItem item;
    item.FileName = fileName;
    item.FilePath = QStringLiteral("/inputs/") + fileName;
    item.FilePageCount = pages;
    item.Accessible = 1;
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
