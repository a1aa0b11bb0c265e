#pragma once

#include <QString>

namespace testsupport {

// The folder of shared real-world inputs (awkward PDFs and images), or "" when it is not there.
QString sharedCorpusDir();

} // namespace testsupport
