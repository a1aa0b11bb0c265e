/*
 * Turns starting at login on or off for the current user. On Windows it adds or removes a value in
 * the user's Run registry key; the value is named after the creator text and holds this program's
 * path. Elsewhere it writes or removes an XDG autostart desktop entry, whose file name comes from
 * startWithLoginEntryFileName and whose folder comes from autostartFolder. setStartWithLoginIn
 * takes the folder and the program path as arguments, and setStartWithLogin supplies the real
 * ones.
 */
#include "platform/startwithlogin.h"

#include "platform/productinfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Desktop entries quote arguments with double quotes and escape \, ", ` and $ inside them.
QString quoteExecArgument(const QString& path)
{
    // Backslashes are escaped before percent signs are doubled, so the %% added below is not
    // itself escaped. For example, "/opt/a$b" becomes "/opt/a\$b" inside the quotes.
    QString escaped;
    for (QChar c : path) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // A literal percent sign would be read as a field code.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

// For example, a product name "Abc" gives "abc-autostart.desktop".
QString startWithLoginEntryFileName()
{
    // The entry's name holds slashes, which a file name cannot: the name goes inside the file, and the file is
    // named after the product alone.
    return ProductInfo::name().toLower() + QStringLiteral("-autostart.desktop");
}

// An unset, empty or relative XDG_CONFIG_HOME is ignored in favour of ~/.config. The folder is
// only named here, not created.
QString autostartFolder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart");
}

// A dangling symbolic link counts as an entry: exists() follows links, but isSymLink() does not.
// Turning off succeeds when there is nothing to remove and fails only when the removal does.
// Turning on never overwrites an existing entry.
int setStartWithLoginIn(const QString& autostartFolder, const QString& executablePath, bool on)
{
    const QString entryPath = QDir(autostartFolder).filePath(startWithLoginEntryFileName());
    const QFileInfo entry(entryPath);
    if (!on) {
        if (!entry.exists() && !entry.isSymLink())
            return 1;
        return QFile::remove(entryPath) ? 1 : 0;
    }
    if (entry.exists() || entry.isSymLink())
        return 1;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(autostartFolder))
        return 0;
    // QSaveFile writes to a temporary file and replaces entryPath only on commit, so a failed
    // write leaves no half-written entry.
    QSaveFile file(entryPath);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    // The %1 and %2 here are QString placeholders filled by arg, not desktop-entry field codes.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "Icon=vellumo\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(ProductInfo::creatorText(), quoteExecArgument(executablePath));
    file.write(text.toUtf8());
    return file.commit() ? 1 : 0;
}

#ifdef Q_OS_WIN

// Opening the Run key with query and set rights must succeed, or 0 is returned before anything is
// touched. A value that already exists is left as it is when turning on; a missing one counts as
// removed when turning off.
int setStartWithLogin(bool on)
{
    const std::wstring valueName = ProductInfo::creatorText().toStdWString();
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return 0;
    const bool exists = RegQueryValueExW(key, valueName.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    int result = 1;
    if (!on) {
        if (exists && RegDeleteValueW(key, valueName.c_str()) != ERROR_SUCCESS)
            result = 0;
    } else if (!exists) {
        // This form always stores the running program's own path, made native; only the XDG form
        // takes the path as an argument.
        const std::wstring path = QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdWString();
        // The terminating zero is stored too, so that readers that expect it find it.
        const DWORD bytes = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
        if (RegSetValueExW(key, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), bytes) !=
            ERROR_SUCCESS)
            result = 0;
    }
    // The key is closed on every path past the open, which is why result is set rather than
    // returned early.
    RegCloseKey(key);
    return result;
}

#else

int setStartWithLogin(bool on)
{
    return setStartWithLoginIn(autostartFolder(), QCoreApplication::applicationFilePath(), on);
}

#endif
