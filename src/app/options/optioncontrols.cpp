/*
 * Helpers shared by the options pages. They build named controls and labels, where each label is
 * both the buddy for the control's access key and the source of its accessible name. They also
 * convert between stored font names and colour values and the Qt fonts and colours shown on
 * screen.
 */
#include "app/options/optioncontrols.h"

#include "merge/pagenumbering.h"
#include "merge/standardfontindex.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace OptionControls {

QString withoutAccessKey(QString text)
{
    // Removes each '&' not followed by another '&'. "&Font:" becomes "Font" once the colon is
    // chopped, and "A&&B" becomes "A&B".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

QLabel* labelFor(const QString& text, QWidget* control, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    control->setAccessibleName(withoutAccessKey(text));
    return label;
}

void addLabelledRow(QGridLayout* grid, int row, const QString& text, QWidget* control, QWidget* parent)
{
    grid->addWidget(labelFor(text, control, parent), row, 0);
    grid->addWidget(control, row, 1);
}

QLineEdit* digitsBox(const char* name, int maxLength, QWidget* parent)
{
    auto* box = named(new QLineEdit(parent), name);
    // The validator accepts any number of digits and no sign, so an empty box is still valid
    // input.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setMaxLength(maxLength);
    return box;
}

void keepAtLeastOne(QLineEdit* box, bool anyZero)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box, anyZero](const QString& text) {
        // Without anyZero, only exactly "" or "0" is replaced, so "00" stays. With anyZero,
        // trimmed text that parses to 0 or less becomes "1", and so does unparsable text. The
        // setText call fires textChanged again with "1", which is then left alone.
        const bool replace = anyZero ? text.trimmed().toInt() <= 0 : (text.isEmpty() || text == QLatin1String("0"));
        if (replace)
            box->setText(QStringLiteral("1"));
    });
}

QComboBox* listOf(const char* name, const QStringList& entries, QWidget* parent)
{
    auto* list = named(new QComboBox(parent), name);
    list->addItems(entries);
    return list;
}

void selectOrFirst(QComboBox* list, int index)
{
    // A negative or past-the-end index selects entry 0.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : 0);
}

void setEnabledAll(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

QFont screenFont(const QString& name, int pixelSize)
{
    QFont font(name);
    const int standard = ::standardFontIndex(name);
    if (standard >= 0) {
        static const char* const kFamilies[] = {"Courier", "Helvetica", "Times"};
        // Indices 0 to 11 map to the three families in groups of four: index 5 gives 5 / 4 = 1,
        // which is Helvetica. Index 12 and above keeps the name itself as the family.
        font = QFont(standard < 12 ? QString::fromLatin1(kFamilies[standard / 4]) : name);
        // Weight and slant come only from words in the name, not from the index.
        font.setBold(name.contains(QLatin1String("Bold")));
        font.setItalic(name.contains(QLatin1String("Oblique")) || name.contains(QLatin1String("Italic")));
    }
    font.setPixelSize(pixelSize);
    return font;
}

QColor colorOf(int value)
{
    const RgbColour colour = unpackColour(value);
    return QColor(colour.red, colour.green, colour.blue);
}

int valueOf(const QColor& color)
{
    // Only red, green and blue are passed on, so alpha is lost in the stored value.
    return packColour({color.red(), color.green(), color.blue()});
}

} // namespace OptionControls
