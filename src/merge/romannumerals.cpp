#include "romannumerals.h"

QString toRoman(qint64 number)
{
    if (number < 1)
        return {};
    // The forms of one decimal digit, for units, tens and hundreds: one, five and ten of that place.
    struct Place
    {
        QChar one, five, ten;
        qint64 size;
    };
    static constexpr Place places[] = {{u'C', u'D', u'M', 100}, {u'X', u'L', u'C', 10}, {u'I', u'V', u'X', 1}};

    QString text(static_cast<qsizetype>(number / 1000), u'M');
    for (const Place& place : places) {
        const int digit = static_cast<int>(number / place.size % 10);
        if (digit == 9) {
            text += place.one;
            text += place.ten;
        } else if (digit == 4) {
            text += place.one;
            text += place.five;
        } else {
            if (digit >= 5)
                text += place.five;
            text += QString(digit % 5, place.one);
        }
    }
    return text;
}
