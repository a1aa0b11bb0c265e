#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One window per user: the first start of the program listens on a socket in the user's private runtime folder,
// and a later start hands the files it was given to that one and ends, so that "Open with" from the file manager
// adds to the list already open instead of opening a second window.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        First,     // no other instance runs: this one listens for later starts
        HandedOff, // the running instance has taken the files; this process may end
        Alone      // no private runtime folder, or the running instance did not answer: carry on without a socket
    };

    // `folder`: where the socket and the lock live; "" runs alone.
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the first instance's place, or hands `files` (absolute paths) to the instance that has it.
    Role start(const QStringList& files);

    // Stops listening and gives up the first instance's place.
    void stop();

    QString socketPath() const { return m_socketPath; }

    // How long a later start waits for the running instance to take its files before it opens its own window.
    static constexpr int kAnswerTimeoutMs = 20000;

signals:
    // Files a later start handed over, in the order it was given them.
    void filesReceived(const QStringList& files);

private:
    bool handOff(const QStringList& files);
    bool listen();
    void readRequest(QLocalSocket* socket);

    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
