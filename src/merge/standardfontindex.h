#pragma once

#include <QString>

// Index (0..13) of one of the fourteen standard PDF fonts by its name, compared without regard to case, as
// AddStandardFont takes it: "Courier" 0 ... "ZapfDingbats" 13. Any other name gives -1.
int standardFontIndex(const QString& name);

// The fourteen names in index order, as the font choices list them.
const QStringList& standardFontNames();
