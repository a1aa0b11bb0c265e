#pragma once

// PDFs with chosen information entries and encryption, built with qpdf, and qpdf readers for what
// the engine wrote: information, encryption, permissions, outlines, catalog entries.

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

class QPDF;

namespace testsupport {

enum class Cipher { None, Rc4_40, Rc4_128, Aes128, Aes256 };

struct FixtureSpec
{
    int pages = 1;
    // Information entries ("/Title", ...) as raw string bytes, so any encoding can be written.
    std::map<std::string, std::string> info;
    Cipher cipher = Cipher::None;
    std::string userPassword; // bytes as the handler takes them
    std::string ownerPassword;
    bool allowPrint = true; // the only restriction fixtures need
};

bool writeFixture(const QString& path, const FixtureSpec& spec);

// Writes objects 1..n (object 1 the catalog) with a correct cross-reference table, for damage no
// PDF library would write. `trailerExtra` goes into the trailer dictionary.
bool writeRawPdf(const QString& path, const QList<QByteArray>& objects, const QByteArray& trailerExtra = {});
// The bytes writeRawPdf() writes.
QByteArray rawPdf(const QList<QByteArray>& objects, const QByteArray& trailerExtra = {});

// `qpdf --check` with a password passes without warnings.
bool qpdfCheckClean(const QString& path, const QString& password, QString* output);

// Opens `path` with `password` through qpdf; nullptr when it does not open.
std::shared_ptr<QPDF> openQpdf(const QString& path, const std::string& password = std::string());

// The information entry `key` ("/Title") as Unicode; a null string when absent.
QString infoEntry(QPDF& pdf, const std::string& key);

// The outline tree as indented lines "title -> page N" (two spaces per level, "[closed]" when an
// item with children is closed); page is 0 when the destination does not name a page.
QStringList outlineLines(QPDF& pdf);

} // namespace testsupport
