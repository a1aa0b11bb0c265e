#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Small INI ("profile") files: options.ini and list files.
//
// Section and key names are matched without regard to case. Setting one key keeps every other section and key,
// with their comments and their order; new sections and keys go to the end. Files are written as UTF-8 without a
// signature; on reading, UTF-8 (with or without signature) and UTF-16 with a signature are recognised, and a file
// that is not valid UTF-8 is taken as Windows-1252, which is what older copies of these files were written in.
//
// A value is one line: line breaks in a value are stored as single spaces. On reading, spaces around a value and
// one pair of matching quotes around it are dropped; a value that needs them kept is written inside quotes.
//
// Saving writes a temporary file beside the target and renames it into place, so a failed save leaves the old
// file as it was. On POSIX systems the file is readable and writable by its owner only: list files and the
// options hold (scrambled) passwords.
class ProfileFile
{
public:
    ProfileFile();
    explicit ProfileFile(const QString& path);
    ~ProfileFile();
    ProfileFile(ProfileFile&& other) noexcept;
    ProfileFile& operator=(ProfileFile&& other) noexcept;
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    QString path() const { return m_path; }

    // Replaces the contents with those of the file at path(). False when the file cannot be read; the contents
    // are then empty.
    bool load();
    // Replaces the contents with the given file bytes (any of the encodings above).
    bool loadData(const QByteArray& data);

    // Writes the contents to path(), replacing the file. False when it could not be written; the old file, if
    // any, is then untouched.
    bool save() const;
    // The contents as they would be written (UTF-8).
    QByteArray toData() const;

    void clear();

    bool contains(const QString& section, const QString& key) const;
    // The value of the key, or defaultValue when the section or the key is missing. A key that is present with
    // an empty value gives the empty string.
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // The value read as a signed decimal integer: leading blanks skipped, reading stops at the first character
    // that is not a digit, and text without digits gives 0. defaultValue when the key is missing.
    int intValue(const QString& section, const QString& key, int defaultValue) const;

    // Sets one key, creating the section when needed. False (and nothing changed) for a section or key name
    // that could not be read back: empty key, a key holding "=", a name holding a line break or a section
    // name holding "]".
    bool setValue(const QString& section, const QString& key, const QString& value);

    // Sections and keys in file order, as spelled in the file.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Integer text as a profile file reads it (see intValue()); saturates at the limits of int.
    static int parseInt(const QString& text);

private:
    struct Data;
    QString m_path;
    std::unique_ptr<Data> m_data;
};

// One-shot helpers with the semantics of the classic profile functions: read one key with a default, write one
// key and keep the rest of the file. For many keys at once, use a ProfileFile: each call here reads (and
// writes) the whole file.
QString readProfileString(const QString& path, const QString& section, const QString& key,
                          const QString& defaultValue = QString());
int readProfileInt(const QString& path, const QString& section, const QString& key, int defaultValue);
// False when the file exists but cannot be read (it is then not overwritten), or cannot be written.
bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value);
