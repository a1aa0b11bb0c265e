#pragma once

// Forms with field trees spread over several pages, drawn by their producer or left for the reader
// to draw (/NeedAppearances), for tests of copying and merging forms.

#include <QList>
#include <QRectF>
#include <QString>

namespace testsupport {

struct FieldSpec
{
    enum class Kind { Text, MultiLine, CheckBox };
    int page = 1;
    QString name; // fully qualified: "form.p1.name" makes the parents "form" and "p1" as needed
    Kind kind = Kind::Text;
    QString value;                  // the text; "Yes" or "Off" for a check box
    QRectF rect{100, 600, 200, 24}; // in points, x and y of the lower-left corner
    // With an appearance, text fields show their value above a grey bar no reader would draw for
    // them, and check boxes show the state of their value. Without one, text fields have no /AP at
    // all and check boxes show the state opposite to their value: only a reader that redraws the
    // field shows it right.
    bool drawn = true;
};

// `count` pages showing "<label> <n>" with the fields; /NeedAppearances true when asked.
bool writeFieldsPdf(const QString& path, int count, const QList<FieldSpec>& fields, bool needAppearances,
                    const QString& label = QStringLiteral("Form"));

// The fields' names for `count` pages of the usual test form: "<top>.p<n>.name" (text) and
// "<top>.p<n>.tick" (check box) on page n.
QList<FieldSpec> pagedFields(int count, const QString& top);

} // namespace testsupport
