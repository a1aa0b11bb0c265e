#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

struct OkCancelButtons
{
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;     // the default button, object name "okButton"
    QPushButton* cancel = nullptr; // object name "cancelButton"
};

// The OK and Cancel buttons every small dialog ends with, with the names tests and screen readers find them by,
// connected to the dialog's accept() and reject().
OkCancelButtons makeOkCancelButtons(QDialog* dialog);
