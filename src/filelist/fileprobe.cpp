#include "fileprobe.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// The engine gives the page count as text; only its leading number counts, and a text without one is 0 pages.
std::int32_t leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::numeric_limits<std::int32_t>::max())
            return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// The name shown for a path: what follows the last directory separator. A backslash separates only where the
// platform says so; elsewhere it is an ordinary character of a file name.
QString fileNameOf(const QString& path)
{
    qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const QChar native = QDir::separator();
    if (native != QLatin1Char('/'))
        cut = std::max(cut, path.lastIndexOf(native));
    return cut < 0 ? path : path.mid(cut + 1);
}

// Bytes of a regular file; a folder or anything whose status cannot be read counts as empty.
std::uint64_t fileSizeOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return 0;
    const qint64 size = info.size();
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

void clearMetadata(MergeFileItem& item)
{
    item.Title.clear();
    item.Author.clear();
    item.Subject.clear();
    item.Keywords.clear();
}

QString specialFileReason(const QFileInfo& info)
{
    if (info.isDir())
        return QCoreApplication::translate("FileProbe", "it is a folder, not a file");
    return QCoreApplication::translate("FileProbe", "it is not a regular file (a pipe, socket or device)");
}

void tellFailure(const QString& reason, int code, QString* reasonOut, int* codeOut)
{
    if (reasonOut)
        *reasonOut = reason;
    if (codeOut)
        *codeOut = code;
}

// A PDF that gives no page: added all the same, without a method, and saying why.
void markUnreadable(MergeFileItem& item, const QString& reason)
{
    clearMetadata(item);
    item.FilePageCount = 0;
    item.Method.Type = MergeMethodType::NotAvailable;
    item.StateIcon = MergeFileItem::IconPdfUnreadable;
    item.FileNote = unreadableNote(reason);
}

} // namespace

int probeFile(const QString& password, const QString& path, MergeFileItem& item, PdfComponent& pdf, QString* reason,
              int* errorCode)
{
    item.ProbedFile = fileIdentityOf(path);
    item.FileSize = fileSizeOf(path);
    item.FilePath = path;
    item.FileName = fileNameOf(path);

    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // Anything else is taken as a picture. A picture file is read as the merge will read it, with the same
        // limits, so that one the merge would refuse is not shown as a page; a missing file, or one that holds no
        // picture format at all, shows at the merge.
        item.FilePassword.clear();
        item.Accessible = true;
        clearMetadata(item);
        if (QFileInfo(path).isFile() && pdf.CheckImageFile(path) == 0) {
            tellFailure(pdf.LastErrorText(), pdf.LastErrorCode(), reason, errorCode);
            markUnreadable(item, pdf.LastErrorText());
            return 0;
        }
        if (item.StateIcon == MergeFileItem::IconPdfUnreadable)
            item.FileNote.clear();
        item.FilePageCount = std::max(pdf.ImagePageCount(path), 1); // a multi-page TIFF gives each of its images
        item.StateIcon = MergeFileItem::IconImage;
        return 1;
    }

    // Opening a pipe or a device would wait for a writer that may never come; none of them holds a document.
    const QFileInfo info(path);
    const bool special = info.exists() && !info.isFile();
    int analysis = special ? 0 : pdf.AnalyseFile(path, password);
    bool openedWithoutPassword = false;
    if (analysis == 0 && !special && !password.isEmpty() && pdf.LastErrorCode() == PdfErrorCode::NeedPassword) {
        // A password meant for other files must not lock one that opens without any (one with only a
        // permissions password, say).
        analysis = pdf.AnalyseFile(path, QString());
        openedWithoutPassword = analysis != 0;
        if (analysis == 0 && pdf.LastErrorCode() != PdfErrorCode::NeedPassword)
            analysis = pdf.AnalyseFile(path, password); // the first answer is the one to report
    }
    if (analysis == 0) {
        if (!special && pdf.LastErrorCode() == PdfErrorCode::NeedPassword) {
            // The metadata a list file gave a locked entry is all there is to show for it, so it stays.
            item.FilePassword = QStringLiteral("Locked");
            item.Accessible = false;
            item.FilePageCount = -1;
            item.StateIcon = MergeFileItem::IconPdfLocked;
            tellFailure(pdf.LastErrorText(), pdf.LastErrorCode(), reason, errorCode);
        } else {
            item.FilePassword.clear();
            item.Accessible = true;
            const QString why = special ? specialFileReason(info) : pdf.LastErrorText();
            tellFailure(why, special ? PdfErrorCode::CannotRead : pdf.LastErrorCode(), reason, errorCode);
            markUnreadable(item, why);
        }
        return 0;
    }
    const std::int32_t pageCount = leadingNumber(pdf.GetAnalysisInfo(analysis, PdfAnalysisItem::PageCount));
    if (pageCount == 0) {
        // Nothing to merge from it: shown and treated as a file that cannot be read, with its reason.
        pdf.DeleteAnalysis(analysis);
        item.FilePassword.clear();
        item.Accessible = true;
        const QString why = QCoreApplication::translate("FileProbe", "the document has no page");
        tellFailure(why, PdfErrorCode::NotPdf, reason, errorCode);
        markUnreadable(item, why);
        return 0;
    }

    // The reason a file could not be read no longer holds once it can.
    if (item.StateIcon == MergeFileItem::IconPdfUnreadable)
        item.FileNote.clear();
    // A file without encryption opens with any password; keeping one (a stale "Locked" from a list file, say)
    // would show it as unlocked with a password and hand that password to every later load.
    const bool encrypted = !pdf.GetAnalysisInfo(analysis, PdfAnalysisItem::Encryption).isEmpty();
    item.FilePassword = encrypted && !openedWithoutPassword ? password : QString();
    item.Accessible = true;
    item.Author = pdf.GetAnalysisInfo(analysis, PdfAnalysisItem::Author);
    item.Title = pdf.GetAnalysisInfo(analysis, PdfAnalysisItem::Title);
    item.Subject = pdf.GetAnalysisInfo(analysis, PdfAnalysisItem::Subject);
    item.Keywords = pdf.GetAnalysisInfo(analysis, PdfAnalysisItem::Keywords);
    item.FilePageCount = pageCount;
    item.StateIcon = MergeFileItem::IconPdfReady;
    // The person should know the pages did not come the usual way.
    const QString repaired = pdf.GetAnalysisInfo(analysis, PdfAnalysisItem::RepairNote);
    if (!repaired.isEmpty())
        item.FileNote = repaired;
    pdf.DeleteAnalysis(analysis);
    return 1;
}

void describeUnreachableFile(const QString& path, const QString& reason, MergeFileItem& item)
{
    item.ProbedFile = FileIdentity();
    item.FileSize = 0;
    item.FilePath = path;
    item.FileName = fileNameOf(path);
    item.FilePassword.clear();
    item.Accessible = true;
    markUnreadable(item, reason);
}

bool isSupportedExtension(const QString& path)
{
    static const QLatin1String kExtensions[] = {
        QLatin1String(".pdf"), QLatin1String(".jpg"), QLatin1String(".bmp"),
        QLatin1String(".gif"), QLatin1String(".png"), QLatin1String(".tiff"),
    };
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QStringView extension = dot < 0 ? QStringView(path) : QStringView(path).mid(dot);
    for (const QLatin1String& known : kExtensions) {
        if (extension.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString formatFileSize(std::uint64_t bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QLatin1String(" bytes");
    double size = static_cast<double>(bytes) / 1024.0;
    if (size < 1024.0)
        return QString::asprintf("%0.2f KB", size);
    size /= 1024.0;
    if (size < 1024.0)
        return QString::asprintf("%0.2f MB", size);
    return QString::asprintf("%0.2f GB", size / 1024.0);
}

QString unreadableNote(const QString& reason)
{
    return QCoreApplication::translate("FileProbe", "Cannot be read: %1").arg(reason);
}

QList<qsizetype> reprobeChangedEntries(MergeFileList& list, PdfComponent& pdf)
{
    QList<qsizetype> changed;
    for (qsizetype i = 0; i < list.size(); ++i) {
        MergeFileItem& item = list[i];
        if (fileIdentityOf(item.FilePath) == item.ProbedFile)
            continue;
        // A locked entry's password text is only the word "Locked".
        const QString password = item.Accessible ? item.FilePassword : QString();
        probeFile(password, item.FilePath, item, pdf);
        item.resetMixCursor(); // a reversed mix starts from the new last page
        changed.append(i);
    }
    return changed;
}

AddPathsResult addPathsToList(MergeFileList& list, const QStringList& paths, AddPathsMode mode)
{
    const std::unique_ptr<PdfComponent> pdf = PdfComponent::create();
    if (!pdf)
        return AddPathsResult::EngineUnavailable;
    for (const QString& path : paths) {
        if (mode == AddPathsMode::Dropped && !isSupportedExtension(path))
            continue;
        MergeFileItem item;
        probeFile(QString(), path, item, *pdf);
        list.append(item);
    }
    return AddPathsResult::Added;
}

QString engineUnavailableText()
{
    return QCoreApplication::translate("FileProbe", "Failed to add PDF documents! Error code:100");
}
