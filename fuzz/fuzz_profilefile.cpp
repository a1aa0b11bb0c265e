// Profile files are read from wherever the user points the program: any bytes must load without a crash, and
// what was read must survive being written and read again, together with a key set on top of it.
#include "platform/profilefile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Snapshot
{
    QStringList sections;
    QList<QStringList> keys;
    QList<QStringList> values;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const ProfileFile& file)
{
    Snapshot s;
    // Keys before the first header belong to the unnamed section, which has no header line of its own: it is
    // written first wherever "[]" put it, and not at all when it holds no keys.
    QStringList sections = file.sections();
    if (sections.removeAll(QString()) > 0 && !file.keys(QString()).isEmpty())
        sections.prepend(QString());
    for (const QString& section : sections) {
        QStringList keys = file.keys(section);
        s.sections.append(section);
        QStringList values;
        for (const QString& key : keys)
            values.append(file.value(section, key));
        s.keys.append(keys);
        s.values.append(values);
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ProfileFile file;
    file.loadData(bytes);
    const Snapshot first = snapshot(file);

    ProfileFile reread;
    reread.loadData(file.toData());
    if (!(snapshot(reread) == first))
        std::abort();

    // A value of arbitrary text set into whatever was read comes back as one line and leaves the rest alone.
    const QString value = QString::fromUtf8(bytes.left(64));
    if (file.setValue(QStringLiteral("Fuzz Section"), QStringLiteral("Fuzz Key"), value)) {
        ProfileFile written;
        written.loadData(file.toData());
        QString expected = value;
        expected.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (QChar& c : expected) {
            if (c == u'\r' || c == u'\n' || c == u'\0')
                c = u' ';
        }
        if (written.value(QStringLiteral("fuzz section"), QStringLiteral("FUZZ KEY")) != expected)
            std::abort();
        for (qsizetype i = 0; i < first.sections.size(); ++i) {
            if (first.sections[i].compare(QLatin1String("Fuzz Section"), Qt::CaseInsensitive) == 0)
                continue;
            for (qsizetype k = 0; k < first.keys[i].size(); ++k) {
                if (written.value(first.sections[i], first.keys[i][k]) != first.values[i][k])
                    std::abort();
            }
        }
    }
    return 0;
}
