#pragma once

#include <QToolBar>

// The main toolbar: square buttons of a fixed size holding pictures with a separate disabled look.
class MainToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit MainToolBar(const QString& title, QWidget* parent = nullptr);

    // The outer size of every button, in device-independent pixels.
    void setButtonSize(int size);

    // Appends a button for the action, sized like the others.
    void addButton(QAction* action);

private:
    int m_buttonSize = 40;
};
