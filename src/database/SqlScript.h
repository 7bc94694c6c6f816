#pragma once
#include <QString>
#include <QStringList>

class TFDConnection;

// Runs a script of statements the way isql reads it: statements end with the
// terminator (";" unless "SET TERM" changes it), comments and blank lines skip.
namespace SqlScript {
QStringList Split(const QString& script);
// Runs each statement in a transaction of its own; stops at the first error.
void Run(TFDConnection& connection, const QString& script);
void RunFile(TFDConnection& connection, const QString& path);
} // namespace SqlScript
