#pragma once

#include "options/mergeoptions.h"

#include <QColor>
#include <QFont>
#include <QWidget>

// The page picture of the Page Number page with the first number written where the output puts it.
class PageNumberSample : public QWidget
{
    Q_OBJECT
public:
    explicit PageNumberSample(QWidget* parent = nullptr);
    void setNumbering(const MergeOptions& options);
    // The text written on the picture (empty while numbering is off).
    QString shownText() const { return m_text; }
    QSize sizeHint() const override { return {120, 160}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    NumberPosition m_position = NumberPosition::Left;
};
