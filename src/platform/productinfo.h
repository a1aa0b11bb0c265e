#pragma once

#include <QString>

// The program's name and the addresses it shows, opens and writes into every output file. Kept in one place
// so that the About box, the Help menu, the start-up entry and the merged files always agree.
namespace ProductInfo {

inline QString name()
{
    return QStringLiteral("Vellumo");
}
inline QString webSite()
{
    return QStringLiteral("https://vellumo.org");
}
inline QString supportPage()
{
    return QStringLiteral("https://vellumo.org/support");
}
inline QString supportEmail()
{
    return QStringLiteral("support@vellumo.org");
}
// The product word, a blank and the web address in parentheses: the Creator and Producer of every output and
// the name of the start-with-login entry.
inline QString creatorText()
{
    return name() + QStringLiteral(" (") + webSite() + QLatin1Char(')');
}

} // namespace ProductInfo
