/*
 * Hands a document, folder or address to the desktop's default handler, and shows a file in the
 * file manager. targetForOpening passes addresses through unchanged and turns paths into file:
 * URLs. openInDefaultHandlerWith then tries the platform's opener programs in turn through a
 * supplied launcher, so tests can record the attempts while openInDefaultHandler starts them with
 * launchDetached. On Windows the shell is asked first, and the program chain is only the fallback.
 * revealInFileManager asks the platform to select the file and, where that cannot be done, opens
 * the folder that holds it.
 */
#include "platform/shellopen.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_WIN
#include <shellapi.h>
#include <windows.h>
#endif

namespace {

bool isAddress(const QString& target)
{
    // A drive letter ("C:\...") looks like a one-letter scheme; real schemes are longer.
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && url.scheme().size() > 1 && !QFileInfo(target).isAbsolute();
}

// Looks the program up with findExecutable and returns false without starting anything when it is
// not found, so the caller can move on to its next opener. All three standard streams go to the
// null device, so the child neither reads from nor writes into this program's terminal.
bool launchDetached(const QString& program, const QStringList& arguments)
{
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return false;
    QProcess process;
    process.setProgram(found);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // True only when the process could be started; its later exit status is never seen.
    return process.startDetached();
}

// The bus tool splits array elements at commas, so a comma inside the address must travel percent-encoded.
[[maybe_unused]] QString fileUrlForBusArray(const QString& absolutePath)
{
    return QUrl::fromLocalFile(absolutePath)
        .toString(QUrl::FullyEncoded)
        .replace(QLatin1Char(','), QStringLiteral("%2C"));
}

} // namespace

QString targetForOpening(const QString& target)
{
    if (isAddress(target))
        return target;
    return QUrl::fromLocalFile(QDir::fromNativeSeparators(target)).toString(QUrl::FullyEncoded);
}

// An empty or whitespace-only target is refused before any launcher call. The programs tried are
// fixed at compile time: one attempt on macOS and on Windows, up to three elsewhere, stopping at
// the first launcher that reports a start. The result says only that a program started, not that
// it opened the target.
bool openInDefaultHandlerWith(const QString& target, const ProgramLauncher& launcher)
{
    if (target.trimmed().isEmpty())
        return false;
    const QString url = ::targetForOpening(target);
#if defined(Q_OS_MACOS)
    return launcher(QStringLiteral("open"), {url});
#elif defined(Q_OS_WIN)
    // rundll32 gets the handler entry point as its first argument and the URL as its second.
    return launcher(QStringLiteral("rundll32.exe"), {QStringLiteral("url.dll,FileProtocolHandler"), url});
#else
    // The desktop's own opener, then GLib's, then a browser for addresses and paths alike.
    if (launcher(QStringLiteral("xdg-open"), {url}))
        return true;
    if (launcher(QStringLiteral("gio"), {QStringLiteral("open"), url}))
        return true;
    return launcher(QStringLiteral("x-www-browser"), {url});
#endif
}

#ifdef Q_OS_WIN

// The shell is given the original text with native separators, not the file: URL. ShellExecuteW
// reports success with a value above 32; any lower value is an error code and sends the target on
// through the launcher chain.
bool openInDefaultHandler(const QString& target)
{
    if (target.trimmed().isEmpty())
        return false;
    const std::wstring wide = QDir::toNativeSeparators(target).toStdWString();
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return true;
    return openInDefaultHandlerWith(target, launchDetached);
}

// Explorer's /select switch takes the quoted path after a comma and opens the folder with that
// file selected. Nothing is returned or retried here, unlike the fallbacks on other systems.
void revealInFileManager(const QString& filePath)
{
    const std::wstring parameters = (L"/select,\"" + QDir::toNativeSeparators(filePath).toStdWString() + L"\"");
    ShellExecuteW(nullptr, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

#else

// Without a shell call of its own, this form goes straight to the launcher chain, with programs
// started detached.
bool openInDefaultHandler(const QString& target)
{
    return openInDefaultHandlerWith(target, launchDetached);
}

// The path is made absolute before its folder is taken, so a relative name such as "a.pdf" is
// revealed in the current working folder.
void revealInFileManager(const QString& filePath)
{
    const QString absolute = QFileInfo(filePath).absoluteFilePath();
    const QString folder = QFileInfo(absolute).absolutePath();
#ifdef Q_OS_MACOS
    // "open -R" selects the file in the file manager; if the open program cannot be started, the
    // folder is opened instead.
    if (!launchDetached(QStringLiteral("open"), {QStringLiteral("-R"), absolute}))
        openInDefaultHandler(folder);
#else
    // The file manager interface selects the file; without a file manager on the session bus, or without the
    // bus tool, open the folder instead. The reply is awaited in the background so the window never waits.
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (dbusSend.isEmpty()) {
        openInDefaultHandler(folder);
        return;
    }
    // The process is made on the heap and freed with deleteLater from its own signals, since it
    // must outlive this function while the reply is awaited.
    auto* process = new QProcess;
    process->setProgram(dbusSend);
    // ShowItems takes an array of file URIs and a startup id string, here left empty;
    // --print-reply makes dbus-send wait for the answer, so its exit code tells whether the call
    // succeeded.
    process->setArguments(
        {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--reply-timeout=5000"),
         QStringLiteral("--dest=org.freedesktop.FileManager1"), QStringLiteral("--type=method_call"),
         QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
         QStringLiteral("array:string:") + fileUrlForBusArray(absolute), QStringLiteral("string:")});
    process->setStandardInputFile(QProcess::nullDevice());
    // An abnormal end or a non-zero exit, such as no service answering within the five-second
    // reply timeout, falls back to opening the folder.
    QObject::connect(process, &QProcess::finished, process,
                     [process, folder](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             openInDefaultHandler(folder);
                         process->deleteLater();
                     });
    // A process that never started emits no finished signal, so this is where that case falls back
    // and frees the process.
    QObject::connect(process, &QProcess::errorOccurred, process, [process, folder](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            openInDefaultHandler(folder);
            process->deleteLater();
        }
    });
    process->start();
#endif
}

#endif
