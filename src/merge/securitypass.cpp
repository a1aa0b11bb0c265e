#include "outputpasses.h"
#include "passdocument.h"

#include "pdf/pdfcomponent.h"
#include "platform/productinfo.h"

#include <QCoreApplication>

namespace {

struct PermissionFlags
{
    int print, copy, assemble, annotate, fillForms, accessibility, modify, printHigh;
};

// What the person allowed, as the eight flags EncodePermissions takes. Without restrictions everything is allowed.
PermissionFlags permissionFlags(const MergeOptions& options)
{
    if (!options.restrictPermissions)
        return {1, 1, 1, 1, 1, 1, 1, 1};
    const bool print = options.printAllowed == PrintPermission::LowResolution ||
                       options.printAllowed == PrintPermission::HighResolution;
    using Change = ChangePermission;
    const Change changes = options.changesAllowed;
    // Each choice of the list allows what the ones above it allow, and more.
    const bool assembling = changes == Change::PageAssembly || changes == Change::FormFilling ||
                            changes == Change::Commenting || changes == Change::Any;
    const bool filling = changes == Change::FormFilling || changes == Change::Commenting || changes == Change::Any;
    const bool commenting = changes == Change::Commenting || changes == Change::Any;
    const auto flag = [](bool on) { return on ? 1 : 0; };
    return {
        flag(print),      flag(options.enableCopying),
        flag(assembling), flag(commenting),
        flag(filling),    flag(print && changes != Change::None),
        flag(commenting), flag(options.printAllowed != PrintPermission::LowResolution),
    };
}

} // namespace

QString securityOptionsProblem(const MergeOptions& options)
{
    // Encrypting anyway would write a file that opens without the password the person asked for.
    if (options.addSecurity && options.requireOpenPassword && options.openPassword.isEmpty())
        return QCoreApplication::translate("OutputPasses",
                                           "a password to open the document is asked for, but the open password is "
                                           "empty");
    return {};
}

PassResult securityPass(const PassContext& context)
{
    const MergeOptions& options = context.options;
    PdfComponent& pdf = context.pdf;
    PassDocument document(context);
    // A merged document is made unencrypted; only one that was read from a protected file needs it taken off.
    if (!options.addSecurity && (!document.select() || pdf.SetPassword(QString()) == PdfPasswordMatch::NotEncrypted))
        return {};

    const QString what = QCoreApplication::translate("OutputPasses", "The output was not protected");
    // Only the passwords whose boxes are ticked count.
    const QString openPassword = options.requireOpenPassword ? options.openPassword : QString();
    const QString permissionsPassword = options.restrictPermissions ? options.permissionsPassword : QString();
    if (const QString problem = securityOptionsProblem(options); !problem.isEmpty())
        return PassDocument::failed(what, problem);
    if (!document.open(MarkScope::PageListOnly))
        return PassDocument::failed(what, document.openProblem());

    if (!options.addSecurity) {
        if (pdf.Decrypt() != 1)
            return PassDocument::failed(
                what, QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode()));
    } else {
        const PermissionFlags f = permissionFlags(options);
        const int permissions = pdf.EncodePermissions(f.print, f.copy, f.assemble, f.annotate, f.fillForms,
                                                      f.accessibility, f.modify, f.printHigh);
        const QString creator = ProductInfo::creatorText();
        // An empty permissions password with restrictions is replaced by a random one, so that nobody can
        // lift the restrictions by opening the file as its owner with an empty password. AES-256 only.
        const bool ok = permissions != 0 && pdf.SetInformation(PdfInformation::Creator, creator) == 1 &&
                        pdf.SetInformation(PdfInformation::Producer, creator) == 1 &&
                        pdf.Encrypt(permissionsPassword, openPassword, PdfEncryption::Aes256, permissions) == 1;
        if (!ok)
            return PassDocument::failed(
                what, QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode()));
    }
    document.keep();
    return {PassStatus::Changed, {}};
}
