/*
 * Builds the Page tab. It holds a checkbox that turns on padding for documents with an odd page
 * count, a choice between a blank page and a PDF file, and a read-only path box filled through
 * browse(). The constructor binds the checkbox, the choice, the path and the file's password to
 * MergeOptions. The password has no control of its own and lives in m_password between show and
 * store. storeOptions() refuses to store while a padding file is required but missing.
 */
#include "app/options/paddingoptionspage.h"

#include "app/options/optioncontrols.h"
#include "app/userprompts.h"
#include "filelist/fileprobe.h"
#include "pdf/pdfcomponent.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace OptionControls;

PaddingOptionsPage::PaddingOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Page"))
{
    setObjectName(QStringLiteral("pagePage"));
    m_pad =
        named(new QCheckBox(tr("Add a page for each document if the total page number for current PDF is ODD"), this),
              "padOddDocuments");
    m_blank = named(new QRadioButton(tr("Add a Blank Page"), this), "paddingBlank");
    m_existing = named(new QRadioButton(tr("Add an existent file (PDF file)"), this), "paddingExisting");
    m_file = named(new QLineEdit(this), "paddingFile");
    // The box is read-only, so a path can only come from browse(), which also settles the
    // password.
    m_file->setReadOnly(true);
    m_file->setAccessibleName(tr("Padding PDF file"));
    m_browse = named(new QPushButton(tr("Browse..."), this), "paddingBrowse");

    auto* fileRow = new QHBoxLayout;
    fileRow->addSpacing(20);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(m_browse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pad);
    layout->addWidget(m_blank);
    layout->addWidget(m_existing);
    layout->addLayout(fileRow);
    layout->addStretch();

    connect(m_pad, &QCheckBox::toggled, this, &PaddingOptionsPage::updateEnabling);
    connect(m_existing, &QRadioButton::toggled, this, &PaddingOptionsPage::updateEnabling);
    connect(m_browse, &QPushButton::clicked, this, &PaddingOptionsPage::browse);
    // One choice starts checked. The unchecked padding box then makes updateEnabling disable both
    // choices and the file row.
    m_blank->setChecked(true);
    updateEnabling();

    bindings().check(m_pad, &MergeOptions::padOddDocuments);
    // The order of the list fixes the values: blank stands for 0 and existing for 1.
    bindings().oneOf({m_blank, m_existing}, &MergeOptions::paddingType);
    bindings().text(m_file, &MergeOptions::paddingFile);
    bindings().add([this](const MergeOptions& options) { m_password = options.paddingFilePassword; },
                   [this](MergeOptions& options) { options.paddingFilePassword = m_password; });
}

void PaddingOptionsPage::updateEnabling()
{
    const bool on = m_pad->isChecked();
    setEnabledAll({m_blank, m_existing}, on);
    // The file row is usable only while padding is on and the file choice is picked.
    setEnabledAll({m_file, m_browse}, on && m_existing->isChecked());
}

bool PaddingOptionsPage::storeOptions(MergeOptions& options)
{
    // Padding from a file needs the file; with padding off the choice only waits to be used again.
    if (m_pad->isChecked() && m_existing->isChecked() && m_file->text().isEmpty()) {
        sheet().prompts().warn(this, tr("Please select a PDF file."));
        // The method still returns false even if a file is chosen here.
        browse();
        return false;
    }
    return OptionsPage::storeOptions(options);
}

void PaddingOptionsPage::browse()
{
    const QString path = sheet().prompts().chooseFileToOpen(this, tr("Open"), QString(), tr("PDF File (*.pdf)"));
    // Cancelling the dialog keeps the previous path and password.
    if (path.isEmpty())
        return;
    QString password;
    // When no PDF component can be created, the path is taken without probing and with an empty
    // password.
    if (const std::unique_ptr<PdfComponent> pdf = PdfComponent::create()) {
        MergeFileItem item;
        probeFile(QString(), path, item, *pdf);
        // Only a file the probe reports as inaccessible and locked asks for a password; any other
        // file stores an empty one.
        if (!item.Accessible && item.StateIcon == MergeFileItem::IconPdfLocked) {
            for (;;) {
                const std::optional<QString> answer = sheet().passwordPrompt().askPassword(item);
                // Cancelling the prompt abandons the choice, so neither the path nor the password
                // changes.
                if (!answer)
                    return;
                if (::testPassword(*pdf, path, *answer)) {
                    password = *answer;
                    break;
                }
                // A refused password is reported and asked for again until it is accepted or the
                // prompt is cancelled.
                sheet().passwordPrompt().passwordRefused(item);
            }
        }
    }
    m_password = password;
    m_file->setText(path);
}
