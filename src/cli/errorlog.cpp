#include "errorlog.h"

#include <cstdio>

ErrorLog::ErrorLog(bool keep)
{
    m_device.keep = keep;
    m_device.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_stream.setDevice(&m_device);
}

QStringList ErrorLog::lines()
{
    m_stream.flush();
    QStringList lines = QString::fromUtf8(m_device.kept).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

qint64 ErrorLog::Device::readData(char*, qint64)
{
    return -1;
}

qint64 ErrorLog::Device::writeData(const char* data, qint64 size)
{
    // Written through at once, as a stream on standard error itself would be when flushed. A closed standard
    // error must not fail the command: what was written is still kept.
    std::fwrite(data, 1, static_cast<size_t>(size), stderr);
    std::fflush(stderr);
    if (keep)
        kept.append(data, size);
    return size;
}
