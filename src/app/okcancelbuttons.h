#pragma once

class QDialogButtonBox;
class QPushButton;
class QWidget;

struct OkCancelButtons
{
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;     // the default button, object name "okButton"
    QPushButton* cancel = nullptr; // object name "cancelButton"
};

// The OK and Cancel buttons every small dialog ends with, with the names tests and screen readers find them by.
// The caller connects them.
OkCancelButtons makeOkCancelButtons(QWidget* parent);
