#pragma once

#include "mergefileitem.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class PdfComponent;

// Fills item from the file at path: size, names, and for a PDF its information, page count and lock state.
// Returns 1 for an image or an analysed PDF, 0 when the PDF cannot be analysed (locked or unreadable) or has no
// page.
//
// Any path not ending in ".pdf" (in any case) is an image, whether or not it exists: a multi-page TIFF has as many
// pages as images, any other picture one page; but a picture the merge would refuse (damaged, too large) is
// unreadable, as a PDF is, with its reason. A PDF
// keeps the password in FilePassword only when the file is encrypted and that password was needed: one that opens
// without a password is never locked, whatever password is given. A folder, pipe or device named like a PDF is
// unreadable without being opened, and has size 0. A PDF that cannot be read or has no page is unreadable; its
// FileNote says why (unreadableNote), and that note goes again once the file can be read. A PDF whose pages had
// to be recovered says so in FileNote. Otherwise FileNote, MixCursor, Modified, Comment and the method (except
// for an unreadable PDF, which gets NotAvailable) are left as they were.
// When it returns 0, `reason` (if given) receives why, in words, and `errorCode` (if given) the engine's code for
// it (PdfErrorCode): NeedPassword for a locked PDF, CannotRead for a folder, pipe or device, NotPdf for a PDF
// without pages.
int probeFile(const QString& password, const QString& path, MergeFileItem& item, PdfComponent& pdf,
              QString* reason = nullptr, int* errorCode = nullptr);

// Fills item, without opening anything, for a file that cannot be reached by its name (one the file system's
// encoding cannot hold, say): its names, no size, and unreadable for `reason`, as probeFile shows an unreadable PDF.
void describeUnreachableFile(const QString& path, const QString& reason, MergeFileItem& item);

// The "Information" text of a PDF entry that cannot be read or gives no page: "Cannot be read: " and the reason.
QString unreadableNote(const QString& reason);

// Probes again, each with the password that opened it, the entries whose file is no longer the one they were
// probed from (another size, time or file): a file saved again after it was added may have other pages. Returns
// the indices of the entries probed again. A merge starts with this, so that it and its plan take the files as
// they are.
QList<qsizetype> reprobeChangedEntries(MergeFileList& list, PdfComponent& pdf);

// Whether dropping and the folder search accept the file: ".pdf", ".jpg", ".bmp", ".gif", ".png", ".tiff".
bool isSupportedExtension(const QString& path);

// The "Size" column: "0 bytes", "1023 bytes", "1.50 KB", "1.00 MB", "2.00 GB".
QString formatFileSize(std::uint64_t bytes);

// How a batch of paths arrives: chosen in the open-file dialog (every path is taken), or dropped on the list
// (paths without a supported extension are skipped).
enum class AddPathsMode { Chosen, Dropped };

enum class AddPathsResult {
    Added,             // every path of the batch has its entry (dropped paths of other kinds are skipped)
    EngineUnavailable, // the engine cannot be created: nothing was added
};

// Probes every path of the batch with one engine instance and appends an entry for each, in order.
AddPathsResult addPathsToList(MergeFileList& list, const QStringList& paths, AddPathsMode mode);

// What the person is told when files or a list were to be added but the engine cannot be created (the code 100
// of earlier versions, kept in the text as people know it). The one wording for every front end.
QString engineUnavailableText();
