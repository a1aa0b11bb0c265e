#pragma once

class QTableView;

// Brings the list's "Information" column, where a merge writes each entry's result, into view beside the file
// names, without scrolling: the "Path" column before it gives up width first, and when that is not enough the
// results move next to the names.
void revealResultColumn(QTableView& table);
