// A whole backup or restore of the databases as the order program runs it
// (the backup model, its file dialog answered with the folder, the event
// loop's turn between copied blocks), as a process of its own, so that the
// backup benchmark times it the way it times its peer's processes:
//   backup_file backup|restore DATABASE_FOLDER BACKUP_FOLDER
// The profile is the settings file's Profiles\ID0; a prior backup is
// overwritten. Ends with 0 after a complete operation.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstring>

#include "backupmodel.h"
#include "msgbox.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "backup") != 0 && std::strcmp(argv[1], "restore") != 0)) {
    std::fprintf(stderr, "usage: backup_file backup|restore DATABASE_FOLDER BACKUP_FOLDER\n");
    return 2;
  }
  QCoreApplication app(argc, argv);
  const bool backup = std::strcmp(argv[1], "backup") == 0;
  if (!QDir::setCurrent(QString::fromLocal8Bit(argv[2]))) return std::perror("backup_file"), 1;
  const QString folder = QString::fromLocal8Bit(argv[3]);
  BackupPorts ports;
  ports.chooseFile = [&folder](bool, const QString&, QString& chosen) {
    chosen = folder + QStringLiteral("/BACKUP.TXT");
    return true;
  };
  ports.yield = [] { QCoreApplication::processEvents(); };
  // The overwrite question is answered Yes; anything else is a failure the
  // benchmark reports from standard error.
  msgbox::SetHandler([](const msgbox::Request& r) {
    if (r.buttons == msgbox::Buttons::YesNo) return static_cast<int>(msgbox::IdYes);
    return msgbox::AnswerOnStderr(r);
  });
  CBackupDBModel model(backup, "Profiles\\ID0\\", ports);
  if (!model.Start()) return 1;
  model.OnBegin();
  return model.Result() == 1 ? 0 : 1;
}
