#pragma once

#include "options/mergeoptions.h"

#include <QList>
#include <QRectF>
#include <QWidget>

struct MergeOptions;

// A sketch of what the page layout does with the current settings: the sheet with its margins and numbered cells,
// or the scaled page at its place. The sketch is ten inches wide and ten inches high, whatever the widget's size,
// and uses the same geometry as the output.
class LayoutSketch : public QWidget
{
    Q_OBJECT
public:
    explicit LayoutSketch(QWidget* parent = nullptr);

    // Takes the layout settings of options and repaints.
    void setLayoutOptions(const MergeOptions& options);

    // Where the sketch puts things, in widget pixels: the frame inside the margins, the cells in fill order (for
    // any layout but scaling), and the scaled page (for scaling; empty otherwise).
    QRectF frameRect() const;
    QList<QRectF> cellRects() const;
    QRectF scaledPageRect() const;

    QSize sizeHint() const override { return {150, 190}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pagesPerSheet = 1;
    double m_gutterX = 0;
    double m_gutterY = 0;
    LayoutOrder m_order = LayoutOrder::Vertical;
    double m_top = 0;
    double m_bottom = 0;
    double m_left = 0;
    double m_right = 0;
    LayoutMode m_layoutType = LayoutMode::None;
    bool m_enlargeSheet = true; // kept with the others; the sketch always shows the sheet itself
    int m_scalePercent = 100;
    int m_scalePosition = 5;
};
