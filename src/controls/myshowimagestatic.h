#pragma once

#include <QImage>
#include <QWidget>

// The page picture: the current page stretched over the whole widget with a one-pixel frame around it; white
// while there is no page.
class CMyShowImageStatic : public QWidget
{
    Q_OBJECT
public:
    explicit CMyShowImageStatic(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    void clear();
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
