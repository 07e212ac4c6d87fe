#pragma once
// The models opened lately, newest first, kept in a small file of their own
// (one file name a line, UTF-8), never in the settings file.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "fileio/FileProblem.h"

namespace kelmo {

inline constexpr int kRecentModelsKept = 8;

// The list a file's text holds: blank lines and repeats skipped, the first
// kRecentModelsKept names kept.
QStringList parseRecentModels(const QByteArray& text);
QByteArray formatRecentModels(const QStringList& models);

// The list with path at its front, once, cut to kRecentModelsKept.
QStringList withRecentModel(QStringList models, const QString& path);

// A missing or unreadable file is an empty list.
QStringList readRecentModels(const QString& file);
// Creates the folder; on failure `problem` names the file and the reason.
bool writeRecentModels(const QString& file, const QStringList& models, FileProblem& problem);
// The same with the problem's English sentence in `error` (when given).
bool writeRecentModels(const QString& file, const QStringList& models, QString* error);

}  // namespace kelmo
