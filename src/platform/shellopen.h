#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts a program detached from this one. True when it could be started.
using ProgramLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;

// Opens a document, a folder or an address (http:, https:, mailto:) in the person's default handler. Tries the
// desktop's opener first and then, in turn, the fallbacks this system has; true when one of them could be
// started. Failures are not shown.
bool openInDefaultHandler(const QString& target);
// The same, starting programs through launcher (tests record the attempts).
bool openInDefaultHandlerWith(const QString& target, const ProgramLauncher& launcher);

// Shows the file selected in the person's file manager; where no file manager answers that request, opens the
// folder that holds it. Fire and forget: returns at once.
void revealInFileManager(const QString& filePath);

// The address a path or an address is handed over as: addresses stay as they are, paths become file: URLs.
QString targetForOpening(const QString& target);
