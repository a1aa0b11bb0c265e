// The frame's options sheet.
#include "app/mainwindow.h"
#include "app/optionsdialog.h"
#include "app/userprompts.h"
#include "platform/appfolders.h"

#include <QDir>

// Works only on the caller's object: m_options is not touched here, and on Cancel the object
// passed in is left as it was.
bool MainWindow::execOptionsSheet(MergeOptions& options)
{
    OptionsDialog sheet(options, m_prompts, this);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    options = sheet.options();
    return true;
}

bool MainWindow::storeOptions(const QString& path)
{
    // An empty reason means the folder is in place; only then is the file written, and a failed
    // write gets its own reason.
    QString reason = makeFolderFor(path);
    if (reason.isEmpty() && !m_options.save(path))
        reason = tr("the file cannot be written");
    if (reason.isEmpty())
        return true;
    // One warning covers both failures, naming the path and the reason.
    m_prompts.warn(this, tr("Your options could not be saved to %1: %2.\nThey are lost when the program ends.")
                             .arg(QDir::toNativeSeparators(path), reason));
    return false;
}
