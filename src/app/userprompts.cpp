/*
 * Shows the program's real dialogs behind the prompt interface: each QtUserPrompts method passes
 * its arguments straight to QMessageBox or QFileDialog and returns what the person chose.
 * reportEngineUnavailable goes through the virtual message, so ScriptedPrompts records and answers
 * it too.
 */
#include "app/userprompts.h"

#include "filelist/fileprobe.h"
#include "platform/productinfo.h"

#include <QFileDialog>

void UserPrompts::reportEngineUnavailable(QWidget* parent)
{
    message(parent, QMessageBox::Critical, engineUnavailableText(), QMessageBox::Ok, QMessageBox::Ok);
}

QMessageBox::StandardButton QtUserPrompts::message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, ProductInfo::name(), text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // With standard buttons, exec returns the value of the button chosen, so the cast gives it
    // back as a StandardButton.
    const int result = box.exec();
    return static_cast<QMessageBox::StandardButton>(result);
}

QStringList QtUserPrompts::chooseFilesToOpen(QWidget* parent, const QString& title, const QString& folder,
                                             const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString QtUserPrompts::chooseFileToOpen(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString QtUserPrompts::chooseFileToSave(QWidget* parent, const QString& title, const QString& path,
                                        const QString& filter, bool confirmOverwrite)
{
    // Empty options keep QFileDialog's default question before overwriting; DontConfirmOverwrite
    // drops it.
    const QFileDialog::Options options =
        confirmOverwrite ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontConfirmOverwrite);
    // The nullptr selected-filter argument means the filter the person picked is not reported
    // back.
    return QFileDialog::getSaveFileName(parent, title, path, filter, nullptr, options);
}

QString QtUserPrompts::chooseFolder(QWidget* parent, const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent, title, folder);
}
