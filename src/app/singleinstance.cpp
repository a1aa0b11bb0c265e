#include "app/singleinstance.h"

#include "platform/userruntimefolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace {

// A request is a header (the magic word, the protocol's version, the length of the rest) and the paths, each in
// the file system's encoding and ended by a zero byte, which no path holds. The answer is one byte.
constexpr quint32 kMagic = 0x56454c4f; // "VELO"
constexpr quint32 kVersion = 1;
constexpr qint64 kHeaderBytes = 12;
constexpr char kAccepted = 'A';
// Far beyond any list of paths a file manager passes; a peer sending more is dropped rather than buffered.
constexpr qint64 kMaxRequestBytes = 16 * 1024 * 1024;
// A first instance that holds the lock may not be listening yet; it gets this long to start.
constexpr int kConnectTimeoutMs = 5000;

QByteArray header(quint32 length)
{
    QByteArray bytes;
    for (const quint32 value : {kMagic, kVersion, length}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xff);
    }
    return bytes;
}

quint32 headerValue(const QByteArray& bytes, int index)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(index * 4 + i));
    return value;
}

} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent)
{
    if (folder.isEmpty())
        return;
    const QString base = folder + QLatin1Char('/') + UserRuntimeFolder::perUserName(QStringLiteral("vellumo"));
    m_socketPath = base + QStringLiteral(".socket");
    m_lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance()
{
    stop();
}

void SingleInstance::stop()
{
    // Removes the socket's file, so that a start from now on finds nobody to hand its files to.
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

SingleInstance::Role SingleInstance::start(const QStringList& files)
{
    if (!m_lock)
        return Role::Alone;
    // The lock decides who listens, so that two starts at the same moment cannot both take the socket's name.
    // A lock left by a process that died is taken over.
    if (m_lock->tryLock(0))
        return listen() ? Role::First : Role::Alone;
    if (m_lock->error() != QLockFile::LockFailedError)
        return Role::Alone;
    return handOff(files) ? Role::HandedOff : Role::Alone;
}

bool SingleInstance::handOff(const QStringList& files)
{
    QByteArray paths;
    for (const QString& file : files)
        paths += QFile::encodeName(file) + '\0';
    const QByteArray request = header(quint32(paths.size())) + paths;
    QLocalSocket socket;
    QDeadlineTimer connectDeadline(kConnectTimeoutMs);
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(int(connectDeadline.remainingTime())))
            break;
        if (connectDeadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(request);
    QDeadlineTimer answerDeadline(kAnswerTimeoutMs);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(answerDeadline.remainingTime())))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(answerDeadline.remainingTime())))
            return false;
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kAccepted;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket file left behind is from an instance that ended without removing it.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        qWarning("Vellumo: cannot listen on %s: %s", qPrintable(m_socketPath), qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return false;
    }
    // A program on its way out no longer reads requests; a start in the meantime opens its own window.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &SingleInstance::stop);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
            if (socket->bytesAvailable() > 0)
                readRequest(socket);
        }
    });
    return true;
}

void SingleInstance::readRequest(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < kHeaderBytes)
        return;
    const QByteArray head = socket->peek(kHeaderBytes);
    const qint64 length = headerValue(head, 2);
    if (headerValue(head, 0) != kMagic || headerValue(head, 1) != kVersion || length > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    // The rest may come in several pieces; it stays in the socket until it is whole.
    if (socket->bytesAvailable() < kHeaderBytes + length)
        return;
    socket->skip(kHeaderBytes);
    const QByteArray paths = socket->read(length);
    QStringList files;
    for (const QByteArray& path : paths.split('\0')) {
        if (!path.isEmpty())
            files.append(QFile::decodeName(path));
    }
    socket->putChar(kAccepted);
    socket->flush();
    socket->disconnectFromServer();
    emit filesReceived(files);
}
