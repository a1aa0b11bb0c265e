#pragma once

#include "mergefileitem.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class PdfComponent;

// Fills item from the file at path: size, names, and for a PDF its information, page count and lock state.
// Returns 1 for an image or an analysed PDF, 0 when the PDF cannot be analysed (locked or unreadable).
//
// Any path not ending in ".pdf" (in any case) is an image, whether or not it exists or can be read: a multi-page
// TIFF has as many pages as images, any other picture (an unreadable one too) one page. A PDF
// keeps the password in FilePassword only when the file is encrypted. A folder, pipe or device named like a PDF
// is unreadable without being opened, and has size 0. FileNote, MixCursor, Modified, Comment and the method
// (except for an unreadable PDF, which gets NotAvailable) are left as they were.
int probeFile(const QString& password, const QString& path, MergeFileItem& item, PdfComponent& pdf);

// Whether dropping and the folder search accept the file: ".pdf", ".jpg", ".bmp", ".gif", ".png", ".tiff".
bool isSupportedExtension(const QString& path);

// The "Size" column: "0 bytes", "1023 bytes", "1.50 KB", "1.00 MB", "2.00 GB".
QString formatFileSize(std::uint64_t bytes);

// How a batch of paths arrives: chosen in the open-file dialog (every path is taken), or dropped on the list
// (paths without a supported extension are skipped).
enum class AddPathsMode { Chosen, Dropped };

// Probes every path of the batch with one engine instance and appends an entry for each, in order. Returns 0, or
// 100 when the engine cannot be created (nothing is then added).
int addPathsToList(MergeFileList& list, const QStringList& paths, AddPathsMode mode);
