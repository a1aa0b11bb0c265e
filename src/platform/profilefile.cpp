#include "profilefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryFile>

// Text reaches the parser as UTF-8 we have already decoded and checked, so it needs none of its converters; the
// parser is compiled here rather than linked.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <filesystem>
#include <limits>
#include <list>
#include <string>
#include <system_error>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// SimpleIni's default (SI_NoCase) folds ASCII letters only; that is the case folding the profile names need.
struct ProfileFile::Data
{
    CSimpleIniA ini;
    Data() : ini(/*a_bIsUtf8=*/true, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false)
    {
        ini.SetSpaces(false);
        ini.SetQuotes(false);
    }
};

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map to the C1 control of the same value, as Windows
// itself does when it converts them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    if (decoder.isValid()) {
        QString text = decoder.decode(bytes);
        if (!decoder.hasError())
            return text;
    }
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

// QString::fromUtf8 drops a leading U+FEFF, which would take the first character of a value that starts with one.
QString fromUtf8Exact(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString decodeFileBytes(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return fromUtf8Exact(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(bytes);
}

// SimpleIni works on C strings, so a NUL would silently cut a value short; line breaks would split its line.
QString singleLine(const QString& value)
{
    QString line = value;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : line) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            c = u' ';
    }
    return line;
}

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool quotedOnBothEnds(const QString& value)
{
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

// Reading drops spaces around a value and one pair of matching quotes, as the classic profile functions do. A
// value that would lose something that way (the prefix "Page " of page numbers, a title in quotes) is written
// inside a pair of double quotes.
QString encodeValue(const QString& value)
{
    const QString line = singleLine(value);
    if (line.isEmpty())
        return line;
    if (line.front().isSpace() || line.back().isSpace() || quotedOnBothEnds(line))
        return u'"' + line + u'"';
    return line;
}

QString decodeValue(const char* stored)
{
    QString value = fromUtf8Exact(stored);
    if (quotedOnBothEnds(value))
        return value.mid(1, value.size() - 2);
    return value;
}

// The parser skips a "[" line that lacks its "]", but then files the keys that follow under a section name made of
// the rest of the file. Such a line is kept as a comment instead, so its keys stay in the section before it.
void commentOutBrokenHeaders(QString& text)
{
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != u'\n' && text[lineEnd] != u'\r')
            ++lineEnd;
        qsizetype first = lineStart;
        while (first < lineEnd && (text[first] == u' ' || text[first] == u'\t'))
            ++first;
        if (first < lineEnd && text[first] == u'[') {
            const qsizetype close = text.indexOf(u']', first);
            if (close < 0 || close > lineEnd) {
                text.insert(first, u';');
                ++lineEnd;
            }
        }
        lineStart = lineEnd + 1;
    }
}

bool hasLineBreakOrNul(const QString& name)
{
    return name.contains(u'\r') || name.contains(u'\n') || name.contains(QChar(u'\0'));
}

std::string toStd(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

ProfileFile::ProfileFile() : m_data(std::make_unique<Data>()) {}

ProfileFile::ProfileFile(const QString& path) : m_path(path), m_data(std::make_unique<Data>()) {}

ProfileFile::~ProfileFile() = default;

ProfileFile::ProfileFile(ProfileFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_data(std::exchange(other.m_data, std::make_unique<Data>()))
{}

ProfileFile& ProfileFile::operator=(ProfileFile&& other) noexcept
{
    if (this != &other) {
        m_path = std::move(other.m_path);
        m_data = std::exchange(other.m_data, std::make_unique<Data>());
    }
    return *this;
}

bool ProfileFile::load()
{
    clear();
    if (m_path.isEmpty())
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    return loadData(bytes);
}

bool ProfileFile::loadData(const QByteArray& data)
{
    clear();
    // A NUL in the text would end SimpleIni's parse early and drop the rest of the file.
    QString text = decodeFileBytes(data);
    text.replace(QChar(u'\0'), QLatin1Char(' '));
    commentOutBrokenHeaders(text);
    const QByteArray utf8 = text.toUtf8();
    try {
        return m_data->ini.LoadData(utf8.constData(), size_t(utf8.size())) >= 0;
    } catch (...) {
        clear();
        return false;
    }
}

namespace {

bool serialize(const CSimpleIniA& ini, QByteArray& bytes)
{
    std::string out;
    try {
        if (ini.Save(out, /*a_bAddSignature=*/false) < 0)
            return false;
    } catch (...) {
        return false;
    }
    // The parser separates sections by two empty lines; one is enough, and no value holds a line break.
    bytes = QByteArray::fromStdString(out).replace("\n\n\n", "\n\n");
    // A first key that starts with U+FEFF would be taken for a signature and lose that character when read.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend('\n');
    return true;
}

} // namespace

QByteArray ProfileFile::toData() const
{
    QByteArray bytes;
    serialize(m_data->ini, bytes);
    return bytes;
}

bool ProfileFile::save() const
{
    if (m_path.isEmpty())
        return false;
    QByteArray bytes;
    if (!serialize(m_data->ini, bytes))
        return false;

    // Write through a symbolic link rather than replacing the link with a plain file.
    QString target = m_path;
    const QFileInfo info(m_path);
    if (info.isSymLink()) {
        const QString linked = info.symLinkTarget();
        if (!linked.isEmpty())
            target = linked;
    }
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    if (!QFileInfo(folder).isDir())
        return false;

    // QTemporaryFile creates its file readable and writable by the owner only.
    QTemporaryFile temp(QDir(folder).filePath(targetInfo.fileName() + QLatin1String(".XXXXXX")));
    if (!temp.open())
        return false;
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return false;
#ifdef Q_OS_UNIX
    // The data must be on disk before the rename makes it the only copy.
    if (::fsync(temp.handle()) != 0)
        return false;
#endif
    temp.close();

    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(temp.fileName().toStdU16String()),
                            std::filesystem::path(targetInfo.absoluteFilePath().toStdU16String()), ec);
    if (ec)
        return false;
    temp.setAutoRemove(false);
    return true;
}

void ProfileFile::clear()
{
    m_data->ini.Reset();
}

bool ProfileFile::contains(const QString& section, const QString& key) const
{
    return m_data->ini.GetValue(toStd(section.trimmed()).c_str(), toStd(key.trimmed()).c_str(), nullptr) != nullptr;
}

QString ProfileFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const char* found = m_data->ini.GetValue(toStd(section.trimmed()).c_str(), toStd(key.trimmed()).c_str(), nullptr);
    if (!found)
        return defaultValue;
    return decodeValue(found);
}

int ProfileFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    const char* found = m_data->ini.GetValue(toStd(section.trimmed()).c_str(), toStd(key.trimmed()).c_str(), nullptr);
    if (!found)
        return defaultValue;
    return parseInt(decodeValue(found));
}

bool ProfileFile::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    if (keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[') || keyName.startsWith(u';') ||
        keyName.startsWith(u'#') || hasLineBreakOrNul(keyName) || hasLineBreakOrNul(sectionName) ||
        sectionName.contains(u']'))
        return false;
    try {
        return m_data->ini.SetValue(toStd(sectionName).c_str(), toStd(keyName).c_str(),
                                    toStd(encodeValue(value)).c_str()) >= 0;
    } catch (...) {
        return false;
    }
}

QStringList ProfileFile::sections() const
{
    CSimpleIniA::TNamesDepend names;
    m_data->ini.GetAllSections(names);
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const auto& entry : names)
        result.append(fromUtf8Exact(entry.pItem));
    return result;
}

QStringList ProfileFile::keys(const QString& section) const
{
    CSimpleIniA::TNamesDepend names;
    if (!m_data->ini.GetAllKeys(toStd(section.trimmed()).c_str(), names))
        return {};
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const auto& entry : names)
        result.append(fromUtf8Exact(entry.pItem));
    return result;
}

int ProfileFile::parseInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 magnitude = 0;
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > limit)
            magnitude = limit;
    }
    return int(negative ? -magnitude : magnitude);
}

QString readProfileString(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    ProfileFile file(path);
    file.load();
    return file.value(section, key, defaultValue);
}

int readProfileInt(const QString& path, const QString& section, const QString& key, int defaultValue)
{
    ProfileFile file(path);
    file.load();
    return file.intValue(section, key, defaultValue);
}

bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    ProfileFile file(path);
    if (!file.load() && QFileInfo::exists(path))
        return false;
    return file.setValue(section, key, value) && file.save();
}
