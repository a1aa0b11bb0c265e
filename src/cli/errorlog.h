#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QStringList>
#include <QTextStream>

// Standard error for a command's messages: everything written to stream() reaches standard error as written and,
// when asked to, is also kept, so that a JSON document can repeat every error and warning the person saw.
class ErrorLog
{
public:
    explicit ErrorLog(bool keep);

    QTextStream& stream() { return m_stream; }

    // What was written so far, one entry per line, without the line ends.
    QStringList lines();

private:
    class Device : public QIODevice
    {
    public:
        bool keep = false;
        QByteArray kept;

    protected:
        qint64 readData(char* data, qint64 maxSize) override;
        qint64 writeData(const char* data, qint64 size) override;
    };

    Device m_device;
    QTextStream m_stream;
};
