#include "support/testsupport.h"

#include <QDir>

namespace testsupport {

QString sharedCorpusDir()
{
    // Beside the checkout when it sits in the workspace, else the workspace's own copy.
    const QString candidates[] = {QStringLiteral(VELLUMO_SHARED_DIR "/corpus"), QStringLiteral("/work/shared/corpus")};
    for (const QString& candidate : candidates) {
        QDir dir(candidate);
        if (dir.exists()) {
            return dir.absolutePath();
        }
    }
    return {};
}

} // namespace testsupport
