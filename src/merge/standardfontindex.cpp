/*
 * Keeps the fourteen standard font names in one static list and finds a name's position by a
 * linear scan, so the list order is the index order and reordering it changes every index.
 */
#include "standardfontindex.h"

#include <QStringList>

const QStringList& standardFontNames()
{
    static const QStringList names = {
        QStringLiteral("Courier"),
        QStringLiteral("CourierBold"),
        QStringLiteral("CourierBoldOblique"),
        QStringLiteral("CourierOblique"),
        QStringLiteral("Helvetica"),
        QStringLiteral("HelveticaBold"),
        QStringLiteral("HelveticaBoldOblique"),
        QStringLiteral("HelveticaOblique"),
        QStringLiteral("TimesRoman"),
        QStringLiteral("TimesBold"),
        QStringLiteral("TimesItalic"),
        QStringLiteral("TimesBoldItalic"),
        QStringLiteral("Symbol"),
        QStringLiteral("ZapfDingbats"),
    };
    return names;
}

int standardFontIndex(const QString& name)
{
    const QStringList& names = standardFontNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The comparison ignores case, so "courier" and "COURIER" both give 0.
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
