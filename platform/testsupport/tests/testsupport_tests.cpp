#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "exportcheck.h"
#include "ftpserver.h"
#include "scratchtest.h"
#include "settings.h"

namespace {

// The fixture driven by hand, to see what it leaves behind.
struct Driven : testsupport::ScratchTest {
  void TestBody() override {}
  using ScratchTest::Dir;
  using ScratchTest::SettingsPath;
  using ScratchTest::SettingsText;
  using ScratchTest::SetUp;
  using ScratchTest::TearDown;
};

}  // namespace

// A test that wrote settings in its folder leaves the next test's settings,
// current directory and environment as they were, and its folder is gone.
TEST(ScratchTest, PutsBackTheFolderAndSettingsOfTheProcess) {
  const QString cwd = QDir::currentPath();
  qputenv("QUINTAR_SETTINGS_FILE", "/nonexistent/outer.ini");
  std::filesystem::path folder;
  {
    Driven t;
    t.SetUp();
    folder = t.Dir();
    EXPECT_EQ(std::filesystem::current_path(), folder);
    EXPECT_EQ(settings::SettingsFile(), t.SettingsPath());
    settings::WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID1\\");
    EXPECT_TRUE(t.SettingsText().contains("ActiveProfile"));
    t.TearDown();
  }
  EXPECT_EQ(QDir::currentPath(), cwd);
  EXPECT_EQ(settings::SettingsFile(), "/nonexistent/outer.ini");
  EXPECT_FALSE(std::filesystem::exists(folder));
  qunsetenv("QUINTAR_SETTINGS_FILE");
}

TEST(ExportedFunctions, ListsTheFunctionsALibraryShows) {
  EXPECT_EQ(testsupport::ExportedFunctions(SAMPLE_LIBRARY_FILE), std::set<std::string>{"SampleFunction"});
}

// The failure messages a call reports, kept from this test's result.
template <class F>
std::vector<std::string> FailuresOf(F&& f) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    f();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
  return messages;
}

// Data a library shows, or a file that is no library, fails the check.
// (A sanitised build shows more data beside the variable.)
TEST(ExportedFunctions, DataOrNoLibraryFails) {
  const std::vector<std::string> data = FailuresOf([] { testsupport::ExportedFunctions(SAMPLE_DATA_LIBRARY_FILE); });
  EXPECT_TRUE(std::any_of(data.begin(), data.end(),
                          [](const std::string& m) { return m.find("\nSampleData") != std::string::npos; }))
      << data.size() << " failures";
  EXPECT_FALSE(FailuresOf([] { testsupport::ExportedFunctions("/nonexistent/libnothing.so"); }).empty());
}

// Two servers side by side take a port each and greet a client; a stopped
// one is gone from its port.
TEST(FtpServer, ServersTakeTheirOwnPortsAndStop) {
  QTemporaryDir dir;
  testsupport::FtpServer a(dir.filePath("a")), b(dir.filePath("b"));
  ASSERT_TRUE(a.Running()) << a.ErrorText().toStdString();
  ASSERT_TRUE(b.Running()) << b.ErrorText().toStdString();
  EXPECT_NE(a.Port(), b.Port());
  auto greets = [](int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    char greeting[4] = {};
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
                    ::recv(fd, greeting, 3, MSG_WAITALL) == 3 && std::string(greeting) == "220";
    ::close(fd);
    return ok;
  };
  EXPECT_TRUE(greets(a.Port()));
  const int port = b.Port();
  b.Stop();
  EXPECT_FALSE(b.Running());
  EXPECT_FALSE(greets(port));
}

// The server's password is known to the server (a login with it passes, one
// with another fails) and stays off its command line, which any user of the
// machine can read.
TEST(FtpServer, PasswordReachesTheServerButNotItsCommandLine) {
  QTemporaryDir dir;
  const QString password = QStringLiteral("Secret word 7");
  testsupport::FtpServer server(dir.filePath("root"), QStringLiteral("rep"), password);
  ASSERT_TRUE(server.Running()) << server.ErrorText().toStdString();
  QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(server.ProcessId()));
  ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
  const QByteArray args = cmdline.readAll();
  EXPECT_TRUE(args.contains("rep"));
  EXPECT_FALSE(args.contains(password.toUtf8()));
  // The reply code of a USER/PASS login.
  auto login = [&server](const std::string& pass) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(server.Port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto reply = [fd] {
      std::string line;
      char c = 0;
      while (::recv(fd, &c, 1, 0) == 1 && c != '\n') line += c;
      return line.substr(0, 3);
    };
    auto say = [fd](const std::string& s) { return ::send(fd, s.data(), s.size(), 0) == ssize_t(s.size()); };
    std::string code;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 && reply() == "220" && say("USER rep\r\n") &&
        reply() == "331" && say("PASS " + pass + "\r\n"))
      code = reply();
    ::close(fd);
    return code;
  };
  EXPECT_EQ(login(password.toStdString()), "230");
  EXPECT_EQ(login("Secret word 8"), "530");
}
