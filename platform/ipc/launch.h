// Starting another program of the suite: always the program of that name in
// the folder of the running executable, with an argument vector, never
// through a shell or the search path. "Config.exe SYSTEMPARAMS" becomes
// StartProgram("config", {"SYSTEMPARAMS"}); "pickup.exe \"004711\"" becomes
// StartProgram("pickup", {"004711"}). Each argument reaches the program as it
// is given, blanks and quotes included.
//
// The program runs on its own (detached, in the current directory, with this
// process's environment); it is never left behind as a zombie.
#pragma once
#include <QString>
#include <QStringList>

namespace qipc {

// The folder of the running executable (QCoreApplication's when one exists,
// else /proc/self/exe's).
QString ProgramFolder();

// Whether <ProgramFolder()>/<name> is an executable file (false for a name
// that is not a plain file name, as below).
bool ProgramExists(const QString& name);

// Starts <ProgramFolder()>/<name>. false when the name is not a plain file
// name (empty, "." or "..", or holding a '/'), when there is no executable
// file of that name there, or when it could not be started. pid, when given,
// receives the started program's process id.
bool StartProgram(const QString& name, const QStringList& args = {}, qint64* pid = nullptr);

}  // namespace qipc
