// Any PDF, with the output options switched on by the first bytes, goes through every option pass and one save,
// encryption included: no crash, no exception, a failed save is a failure code, a write error (injected as a
// full disk) leaves nothing behind, and a protected output opens with its password and only with it.
#include "filelist/mergefileitem.h"
#include "merge/bookmarkoutline.h"
#include "merge/outputpasses.h"
#include "options/mergeoptions.h"
#include "pdf/pdfcomponent.h"
#include "platform/safeoutputfile.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

// The first eight bytes of each input are option switches. optionsFrom reads bytes 0 to 6, and
// byte 7 decides the full-disk injection; everything after them is written out as the PDF.
constexpr std::size_t optionBytes = 8;

QString tempPath(const char* suffix)
{
    return QDir::temp().filePath(
        QStringLiteral("fuzz_saveoptions-%1%2").arg(QString::number(::getpid()), QLatin1String(suffix)));
}

// Each field takes a few bits of one byte, so any eight bytes give valid numbers. For example,
// bits[1] = 10 gives layoutType 10 % 3 = 1 and pagesPerSheet 1 + (10 / 3) % 16 = 4, and bits[3] =
// 7 gives margins of 7 / 4.0 = 1.75.
MergeOptions optionsFrom(const std::uint8_t* bits)
{
    MergeOptions o;
    o.createBookmarks = bits[0] & 1;
    o.fileNameAsRoot = bits[0] & 2;
    o.namePdfWithoutBookmarks = bits[0] & 4;
    o.collapseTopLevel = bits[0] & 8;
    o.title = (bits[0] & 16) ? QStringLiteral("%FirstFile_FileName% \u00e9") : QString();
    o.author = (bits[0] & 32) ? QStringLiteral("fuzz") : QString();
    o.layoutType = static_cast<LayoutMode>(bits[1] % 3);
    o.pagesPerSheet = 1 + bits[1] / 3 % 16;
    o.layoutOrder = static_cast<LayoutOrder>(bits[2] % 4);
    o.enlargeSheet = bits[2] & 4;
    o.scalePercent = bits[2] >> 3;
    o.leftMargin = o.rightMargin = (bits[3] % 8) / 4.0;
    o.addPageNumbers = bits[3] & 8;
    o.numberType = static_cast<NumberStyle>(bits[3] >> 4 & 3);
    o.isStandardFont = true;
    o.numberFont = QStringLiteral("Helvetica");
    o.pageBegin = bits[4] % 4;
    o.viewerShow = static_cast<ViewerPanel>(bits[4] >> 2 & 3);
    o.fullScreen = bits[4] & 16;
    o.magnification = bits[4] >> 5;
    o.addSecurity = bits[5] & 1;
    o.requireOpenPassword = bits[5] & 2;
    o.openPassword = (bits[5] & 4) ? QStringLiteral("open") : QString();
    o.restrictPermissions = bits[5] & 8;
    o.permissionsPassword = (bits[5] & 16) ? QStringLiteral("owner") : QString();
    o.printAllowed = static_cast<PrintPermission>(bits[5] >> 5 & 3);
    o.changesAllowed = static_cast<ChangePermission>(bits[6] % 5);
    o.enableCopying = bits[6] & 8;
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Shorter inputs have no PDF bytes and would read past the option bytes.
    if (size < optionBytes)
        return 0;
    // The paths are built once per process, and the process id keeps parallel fuzzers off each
    // other's files.
    static const QString input = tempPath(".pdf");
    static const QString folder = tempPath("-out");
    static const QString output = folder + QStringLiteral("/out.pdf");
    // The folder is made again on every run, because the failed-save check below needs it to
    // exist, even if it is empty.
    QDir().mkpath(folder);
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data + optionBytes), qint64(size - optionBytes)) !=
            qint64(size - optionBytes)) {
        std::abort(); // the harness itself is broken, not the engine
    }
    file.close();

    PdfComponent pdf;
    // Bytes that do not load as a PDF end the run quietly, so only loaded documents reach the
    // passes.
    if (pdf.LoadFromFile(input) != 1)
        return 0;
    const int document = pdf.SelectedDocument();
    // Documents over 200 pages are skipped, which bounds the work of one run.
    if (pdf.PageCount() > 200)
        return 0;
    const MergeOptions options = optionsFrom(data);
    MergeFileItem item;
    item.FilePath = input;
    item.FileName = QStringLiteral("in.pdf");
    item.FilePageCount = pdf.PageCount();
    MergeFileList items;
    items.append(item);
    const PassContext context{pdf, document, QStringLiteral("out.pdf"), options, items, {pdf.PageCount() > 0 ? 1 : 0}};
    // The callback returns true on every call, so a stopped result can only come from the passes
    // themselves, and it counts as a failure.
    const PassRunResult passes = runOutputPasses(context, [](int) { return true; });
    if (passes.stopped)
        std::abort();
    // The output is treated as protected only when security was asked for and the security pass
    // did not report a failure.
    const bool protectedOutput = options.addSecurity && !passes.securityFailed;

    // Every other run meets a full disk somewhere in the save.
    const bool fullDisk = data[7] & 1;
    // An odd data[7] injects ENOSPC, and an even one passes 0. The second argument also comes from
    // that byte in steps of 64 (3 gives 192).
    SafeOutputFile::failWritesForTesting(fullDisk ? ENOSPC : 0, data[7] * 64);
    // The loaded document is selected again before saving, whatever the passes left selected.
    pdf.SelectDocument(document);
    const int saved = pdf.SaveToFile(output);
    // Injection is switched off straight after the save, so the check loads below read without
    // injected errors.
    SafeOutputFile::failWritesForTesting(0);
    if (saved != 1) {
        // A failed save must set an error code and leave nothing in the folder. Hidden entries are
        // included, so a leftover dot-named temporary also fails the run.
        if (pdf.LastErrorCode() == 0 || QFile::exists(output) ||
            !QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            std::abort();
        return 0;
    }
    // This is checked only when opening needs a non-empty password: the file must refuse to load
    // without it and load with it.
    if (protectedOutput && !options.openPassword.isEmpty() && options.requireOpenPassword) {
        PdfComponent check;
        if (check.LoadFromFile(output) == 1)
            std::abort(); // a protected output opened without its password
        check.SetAdvancePassword(options.openPassword);
        if (check.LoadFromFile(output) != 1)
            std::abort();
    }
    // The output is removed so the next run's folder starts empty.
    QFile::remove(output);
    return 0;
}
