#pragma once

#include "mergefileitem.h"

#include <QString>

#include <optional>

class PdfComponent;

// "This file is locked.": what the window and the command line say of an entry that needs its password first.
QString lockedFileText();

// Whether the engine can open the file at path with password.
bool testPassword(PdfComponent& pdf, const QString& path, const QString& password);

// Asks the person for a password: the desktop program shows its dialog, tests answer in advance.
class PasswordPrompt
{
public:
    virtual ~PasswordPrompt() = default;
    // The entered text, or nothing when the person cancelled.
    virtual std::optional<QString> askPassword(const MergeFileItem& item) = 0;
    // The password just entered does not open the item's document; it is asked for again next.
    virtual void passwordRefused(const MergeFileItem&) {}
};

enum class UnlockResult {
    NotLocked,         // the entry was not locked: nothing asked
    EngineUnavailable, // the engine could not be created (code 100)
    Cancelled,         // the person cancelled; the entry stays locked
    Unlocked,          // a password opened the file and the entry was probed again with it
    ProbeFailed,       // a password opened the file, but probing it again did not (the file changed meanwhile):
                       // the entry is as that probe left it, locked again or unreadable
};

// Asks until a password opens the file or the person cancels, then probes the entry again in place with that
// password and brings its row image in line (applyLockPresentation). After a wrong password the prompt hears of it
// and is asked again.
UnlockResult unlockEntry(MergeFileItem& item, PasswordPrompt& prompt);
