#pragma once

#include <QList>
#include <QString>

// Page-range texts: comma-separated elements "A", "A-B", "-B" (B-th page from the end) and "A--B" (from A to the
// B-th page from the end), in any order; "" selects the first page.

// Checks the syntax the range field insists on. When the text is not valid, errorStart and errorLength (when
// given) receive the characters at fault, to be selected for the user.
bool validatePageRange(const QString& text, int* errorStart = nullptr, int* errorLength = nullptr);

// Expands a range text for a document of pageCount pages into page numbers, sorted ascending. The list may
// still hold repeats and pages outside 1..pageCount; normalizePageList() removes them.
QList<int> parsePageRange(const QString& text, int pageCount);

// The ascending list of distinct pages within 1..pageCount.
QList<int> normalizePageList(QList<int> pages, int pageCount);
