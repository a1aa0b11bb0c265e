#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the window asks of the desktop: opening a document, a folder or an address in its default handler, and
// showing a file in the file manager. The program hands these to the system; tests record them.
class DesktopActions
{
public:
    virtual ~DesktopActions() = default;
    virtual bool open(const QString& target) = 0;
    virtual void reveal(const QString& filePath) = 0;
    // Registers the program to start at login, or removes that; 1 on success, 0 on failure.
    virtual int setStartWithLogin(bool on) = 0;
};

class SystemDesktopActions : public DesktopActions
{
public:
    bool open(const QString& target) override;
    void reveal(const QString& filePath) override;
    int setStartWithLogin(bool on) override;
};

class RecordingDesktopActions : public DesktopActions
{
public:
    bool open(const QString& target) override
    {
        opened.append(target);
        return true;
    }
    void reveal(const QString& filePath) override { revealed.append(filePath); }
    int setStartWithLogin(bool on) override
    {
        startWithLogin.append(on);
        return 1;
    }

    QStringList opened;
    QStringList revealed;
    QList<bool> startWithLogin;
};
