#pragma once

#include "mergefileitem.h"

#include <QString>
#include <QStringList>

// The columns of the list view, in their order.
enum class ListColumn : int { Name = 0, Pages, MergeMethod, Password, Size, Path, Information, Count };

// The text of one column for an entry, as the list view and the command line show it: in the person's language
// when a translation is installed (only the window installs one), else in English.
QString rowText(const MergeFileItem& item, ListColumn column);

// The texts of every column, in column order.
QStringList rowTexts(const MergeFileItem& item);

// Brings the row image in line with the lock state (4 for an unlocked entry with a password, 3 for a locked one).
// Returns true when StateIcon changed.
bool applyLockPresentation(MergeFileItem& item);
