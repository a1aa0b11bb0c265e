#pragma once

#include <QString>

// The file the page preview renders PDF pages into: "PDFView.jpg" in the program's cache folder
// (~/.cache/Vellumo/ on Linux). Nothing is created here: the folder is made when a page is first rendered
// (makePreviewImageFolders), so that a program that never shows a PDF page leaves no trace.
QString previewImageFile();
// Where earlier versions rendered below a given documents folder: "VED Ivivovuz", "Durudi" and "Merge_Images",
// then "PDFView.jpg".
QString previewImageFileIn(const QString& documentsFolder);

// Creates each missing folder on the way to `file`. A file standing where a folder should be is left alone;
// false when the folder is not there afterwards.
bool makePreviewImageFolders(const QString& file);
