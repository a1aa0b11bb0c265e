#include "support/testsupport.h"

#include <QDir>

namespace testsupport {

QString sharedCorpusDir()
{
    QDir dir(QStringLiteral(VELLUMO_SHARED_DIR "/corpus"));
    return dir.exists() ? dir.absolutePath() : QString();
}

} // namespace testsupport
