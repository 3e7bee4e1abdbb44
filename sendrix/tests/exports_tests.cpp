// The library as its caller sees it: the exported names, and the built
// library loaded as a program loads it.
#include <dlfcn.h>

#include <QDir>
#include <set>

#include "exportcheck.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "sendrix.h"

TEST(SendrixLibrary, ShowsOnlyItsSixteenExports) {
  const std::set<std::string> declared = {"Login",
                                          "SetApplicationHWnd",
                                          "SendFile",
                                          "ReceiveFile",
                                          "FtpWorking",
                                          "LoggedIn",
                                          "CancelFTP",
                                          "CommCanceled",
                                          "SetCommInfoMessage",
                                          "SetCommActivityMessage",
                                          "SetCommInactivityTimer",
                                          "DisplayCommWindow",
                                          "EraseCommWindow",
                                          "SetFocusCommWindow",
                                          "RcvActivityCommWindow",
                                          "SendActivityCommWindow"};
  EXPECT_EQ(testsupport::ExportedFunctions(SENDRIX_LIBRARY_FILE), declared);
}

using SendrixExports = testsupport::ScratchTest;

// Loading the library makes the user's Documents folder the current one;
// before any login nothing is logged in or running, and a login without a
// server fails with its code rather than throwing.
TEST_F(SendrixExports, TheLoadedLibraryStartsLoggedOut) {
  const QString documents = QString::fromStdString((Dir() / "home" / "Documents").string());
  ASSERT_TRUE(QDir().mkpath(documents));
  qputenv("HOME", QFile::encodeName(QString::fromStdString((Dir() / "home").string())));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString((Dir() / "xdg").string())));
  void* lib = dlopen(SENDRIX_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  EXPECT_EQ(QDir::currentPath(), documents);
  auto login = reinterpret_cast<int (*)(const char*, const char*, const char*, int, int, int)>(dlsym(lib, "Login"));
  auto working = reinterpret_cast<bool (*)()>(dlsym(lib, "FtpWorking"));
  auto loggedIn = reinterpret_cast<bool (*)()>(dlsym(lib, "LoggedIn"));
  auto canceled = reinterpret_cast<bool (*)()>(dlsym(lib, "CommCanceled"));
  auto info = reinterpret_cast<void (*)(const char*)>(dlsym(lib, "SetCommInfoMessage"));
  ASSERT_TRUE(login && working && loggedIn && canceled && info);
  EXPECT_FALSE(working());
  EXPECT_FALSE(loggedIn());
  EXPECT_FALSE(canceled());
  info(nullptr);
  EXPECT_EQ(login(nullptr, nullptr, nullptr, 21, 0, 4096), kFtpNotConnected);
  EXPECT_FALSE(loggedIn());
  // Left loaded: its Qt libraries stay until the process ends.
}
