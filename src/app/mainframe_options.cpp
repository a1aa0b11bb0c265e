// The frame's options sheet.
#include "app/mainframe.h"
#include "app/optionssheet.h"

// Runs the options sheet modally and copies its options back only when it is accepted.
bool CMainFrame::execOptionsSheet(MergeOptions& options)
{
    COptionsSheet sheet(options, m_prompts, this);
    if (sheet.exec() != QDialog::Accepted)
        return false;
    options = sheet.options();
    return true;
}
