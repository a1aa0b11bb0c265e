/*
 * Asks a PasswordPrompt for passwords until one opens a locked entry's file, then probes the entry
 * again with it and updates its row image. testPassword only opens the file read-only and closes
 * it again.
 */
#include "passwordunlock.h"

#include "fileprobe.h"
#include "rowtexts.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

QString lockedFileText()
{
    return QCoreApplication::translate("PasswordUnlock", "This file is locked.");
}

bool testPassword(PdfComponent& pdf, const QString& path, const QString& password)
{
    const int file = pdf.DAOpenFileReadOnly(path, password);
    // A zero handle means the open failed. Any other handle is closed at once, so a test leaves no
    // file open.
    if (file == 0)
        return false;
    pdf.DACloseFile(file);
    return true;
}

UnlockResult unlockEntry(MergeFileItem& item, PasswordPrompt& prompt)
{
    if (item.Accessible)
        return UnlockResult::NotLocked;
    // One engine serves every attempt and the final probe.
    const std::unique_ptr<PdfComponent> pdf = PdfComponent::create();
    if (!pdf)
        return UnlockResult::EngineUnavailable;
    for (;;) {
        const std::optional<QString> password = prompt.askPassword(item);
        if (!password)
            return UnlockResult::Cancelled;
        // A wrong password only means asking again.
        if (!::testPassword(*pdf, item.FilePath, *password)) {
            prompt.passwordRefused(item);
            continue;
        }
        probeFile(*password, item.FilePath, item, *pdf);
        applyLockPresentation(item);
        // The result is Unlocked only when the probe left the entry accessible and not marked
        // unreadable.
        return item.Accessible && item.StateIcon != MergeFileItem::IconPdfUnreadable ? UnlockResult::Unlocked
                                                                                     : UnlockResult::ProbeFailed;
    }
}
