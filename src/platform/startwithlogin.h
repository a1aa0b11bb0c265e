#pragma once

#include <QString>

// Registers the program to start when the current user logs in, or removes that registration: the Run key on
// Windows, an autostart desktop entry on Linux and other XDG desktops. The entry's name is
// ProductInfo::creatorText(). Turning it on leaves an existing entry of that name alone, even when it names
// another program path; turning it off when there is no entry succeeds. Returns 1 on success, 0 on failure.
int setStartWithLogin(bool on);

// The XDG form, with the autostart folder and the program path given (tests use their own folder).
int setStartWithLoginIn(const QString& autostartFolder, const QString& executablePath, bool on);

// The file name of the autostart entry inside the autostart folder.
QString startWithLoginEntryFileName();

// The autostart folder of the current user: $XDG_CONFIG_HOME/autostart, or ~/.config/autostart.
QString autostartFolder();
