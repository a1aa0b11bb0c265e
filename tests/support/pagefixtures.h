#pragma once

// Fixtures with links and form fields, and readers that tell where links lead and which fields a
// file has, for tests of copying pages.

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

struct LinkSpec
{
    enum class Kind {
        Dest,       // /Dest [page /XYZ ...]
        GoToAction, // /A << /S /GoTo /D [page /Fit] >>
        NamedTree,  // /Dest (name) through the catalog's /Names /Dests tree
        NamedDests  // /Dest /name through the catalog's /Dests dictionary
    };
    int fromPage = 1;
    int toPage = 1;
    Kind kind = Kind::Dest;
};

// `count` pages showing "<label> <n>", with the given internal links.
bool writeLinkedPdf(const QString& path, int count, const QList<LinkSpec>& links,
                    const QString& label = QStringLiteral("Page"));

// `count` pages showing "<label> <n>"; page 1 holds a text field `field` with value `value`, and
// a sticky note (a plain annotation) as well.
bool writeFormPdf(const QString& path, int count, const QString& field, const QString& value,
                  const QString& label = QStringLiteral("Form"));

// For each page, the pages (1-based) its link annotations lead to, in annotation order; 0 for a
// link that leads nowhere in the file.
QList<QList<int>> linkTargets(const QString& path, const QString& password = QString());

// Fully qualified names of the form's terminal fields, sorted; values as "name=value".
QStringList formFields(const QString& path);

// True when some annotation object sits on more than one page, or its /P names another page.
bool annotationsShared(const QString& path);

} // namespace testsupport
