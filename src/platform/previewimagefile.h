#pragma once

#include <QString>

// The file the page preview renders PDF pages into: the documents folder, then "VED Ivivovuz", "Durudi" and
// "Merge_Images", then "PDFView.jpg". Nothing is created here: the folders are made when a page is first
// rendered (MakePreviewImageFolders), so that a program that never shows a PDF page leaves no trace.
QString PreviewImageFile();
// The same below a given documents folder.
QString PreviewImageFileIn(const QString& documentsFolder);

// Creates each missing folder on the way to `file`. A file standing where a folder should be is left alone;
// false when the folder is not there afterwards.
bool MakePreviewImageFolders(const QString& file);
