#pragma once

#include <QString>

// Upper-case Roman numeral of `number`, subtractive forms included (4 is IV, 1994 MCMXCIV). Every whole thousand
// is one "M", so 4000 is "MMMM". Numbers below 1 have no Roman form and give "".
QString toRoman(qint64 number);
