#pragma once
// Writing a whole file so that a failure never leaves a damaged file behind.
#include <QByteArray>
#include <QString>

namespace kelmo {

// A regular (or new) file is written to a temporary file that is renamed
// into place only when every byte was written. A target that exists but is
// no regular file (a device such as /dev/full, a pipe) is written directly,
// never replaced; a folder is refused. On failure `error` gets a sentence
// naming the file and the system's reason.
bool writeFileSafely(const QString& path, const QByteArray& bytes, QString* error);

// "Could not write "<path>": <reason>."
QString writeErrorMessage(const QString& path, const QString& reason);

}  // namespace kelmo
