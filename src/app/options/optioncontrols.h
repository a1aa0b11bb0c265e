#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// Small builders and conversions the options pages share.
namespace OptionControls {

// The longest text a stored option reads back.
inline constexpr int kStoredTextLength = 259;

QString withoutAccessKey(QString text);

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label naming the control beside it: its access key moves there and assistive tools read it as the name.
QLabel* labelFor(const QString& text, QWidget* control, QWidget* parent);

// Puts `control` into `row` of the grid's second column, with its label from labelFor() in the first.
void addLabelledRow(QGridLayout* grid, int row, const QString& text, QWidget* control, QWidget* parent);

QLineEdit* digitsBox(const char* name, int maxLength, QWidget* parent);

// A box that never holds a count of zero: an empty text or "0" (with anyZero, any value of 0 or less) becomes "1"
// as soon as it appears.
void keepAtLeastOne(QLineEdit* box, bool anyZero);

QComboBox* listOf(const char* name, const QStringList& entries, QWidget* parent);

void selectOrFirst(QComboBox* list, int index);

void setEnabledAll(std::initializer_list<QWidget*> widgets, bool enabled);

// How a font choice looks on screen: a standard font by the family it stands for, in its weight and slant.
QFont screenFont(const QString& name, int pixelSize);

// A colour as options.ini stores it, and back.
QColor colorOf(int value);
int valueOf(const QColor& color);

} // namespace OptionControls
