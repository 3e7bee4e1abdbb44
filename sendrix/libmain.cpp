// What the shared library adds to its rules when it is loaded: the Qt status
// window and message boxes, and the user's Documents folder as the current
// directory until the program chooses its own.
#include <QDir>

#include "comminfodlg.h"
#include "settings.h"

namespace {

const bool kInstalled = [] {
  InstallQtCommWindowUi();
  const QString documents = settings::DocumentsFolder().ToQString();
  if (!documents.isEmpty() && QDir(documents).exists()) QDir::setCurrent(documents);
  return true;
}();

}  // namespace
