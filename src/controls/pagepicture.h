#pragma once

#include <QImage>
#include <QWidget>

// The page picture: the current page as large as the widget allows in its proportions, centred, with a one-pixel
// frame around the widget; white while there is no page.
class PagePicture : public QWidget
{
    Q_OBJECT
public:
    explicit PagePicture(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    void clear();
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
