#pragma once

#include <QString>

class PdfComponent;
struct MergeOptions;

// Loads the padding PDF the options name, with its password, as the merge and its plan both do. Returns the
// loaded document (selected), or 0 with `problem` set to the text that tells the person no padding pages were
// added and why: missing, locked, unreadable, or without a page. Returns 0 with no problem when the options ask
// for no padding file.
int loadPaddingDocument(const MergeOptions& options, PdfComponent& pdf, QString& problem);
