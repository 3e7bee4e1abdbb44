/*
 * Tests the library's frame from two sides: as a built file, through its exported symbols and
 * dlopen, and through its classes used directly in this program. Each test gets its own settings
 * file in a temporary folder, and the working directory, which the whole process shares, is put
 * back afterwards. Questions to a host program pass through one shared block: the asker writes a
 * request, the window of Host answers in the same block and the asker reads it back. main isolates
 * the user folders before the application object and the tests exist.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "asker.h"
#include "childprocess.h"
#include "ipcmessages.h"
#include "ipcwindow.h"
#include "qtdialogs.h"
#include "settings.h"
#include "sharedblock.h"
#include "splashwnd.h"
#include "tamsel.h"
#include "vitrel.h"
#include "vitrelapp.h"
#include "windowhandle.h"

namespace {

QTemporaryDir& Scratch() {
  static QTemporaryDir dir;
  return dir;
}

class FrameTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallQtVitrelDialogs();
    m_cwd = std::filesystem::current_path();
    settings::SetSettingsFile(m_dir.filePath("Quintar 32.ini"));
  }
  void TearDown() override {
    // Leaves the temporary folder before m_dir is destroyed; otherwise the process could be left
    // standing in a removed directory.
    std::filesystem::current_path(m_cwd);
    settings::SetSettingsFile(QString());
  }
  // Paths are canonical here and in Cwd(), since a temporary folder reached through a link would
  // otherwise compare unequal. The folder must be made first: canonicalPath gives an empty string
  // for a missing one.
  QString Folder(const char* name) {
    QString p = m_dir.filePath(name);
    QDir().mkpath(p);
    return QDir(p).canonicalPath();
  }
  static QString Cwd() { return QDir::current().canonicalPath(); }

  QTemporaryDir m_dir;
  std::filesystem::path m_cwd;
};

TEST_F(FrameTest, LibraryExportsExactlyItsSeventeenFunctions) {
  QProcess nm;
  nm.start(QUINTAR_NM, {"-D", "--defined-only", VITREL_LIBRARY_FILE});
  ASSERT_TRUE(nm.waitForFinished());
  std::set<std::string> names;
  for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
    QList<QByteArray> f = line.simplified().split(' ');
    // A defined symbol's line has three fields: address, type letter and name. The empty last line
    // has fewer and is skipped. With sets, order plays no part, and an extra name fails as well as
    // a missing one.
    if (f.size() == 3 && (f[1] == "T" || f[1] == "W" || f[1] == "D" || f[1] == "B")) names.insert(f[2].toStdString());
  }
  std::set<std::string> want = {"FindByItem",    "CreateOrderHeader", "ViewOrderHeader",     "CustInfo",
                                "ItemCustHist",  "VitrelItemInfo",    "AddToCostManager",    "VitrelQuoteList",
                                "UpdateCostManager", "LoadSHMemFile", "ShowSplash",          "SelectCust",
                                "ItemHist",      "VitrelCustomerNotes", "VitrelItemNotes",   "ReloadDisplayParameters",
                                "ValidatePassword"};
  EXPECT_EQ(names, want);
}

TEST_F(FrameTest, LoadedLibraryMadeTheSharedBlock) {
  // RTLD_NOW resolves the library's functions at once, so an undefined one fails here and not at a
  // later call.
  void* lib = dlopen(VITREL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto load = reinterpret_cast<int (*)()>(dlsym(lib, "LoadSHMemFile"));
  auto splash = reinterpret_cast<int (*)(void*)>(dlsym(lib, "ShowSplash"));
  ASSERT_TRUE(load && splash);
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(splash(nullptr), 0);  // the gate never ran: nothing shown, still 0
  EXPECT_TRUE(qipc::SharedBlock::Open().IsValid());
}

TEST_F(FrameTest, FolderChangesOnlyWhenTheProfileChanged) {
  const QString a = Folder("a"), b = Folder("b"), c = Folder("c");
  settings::WriteProfileInt("Profiles", "Created", 1);
  settings::WriteProfileInt("Profiles\\ID0", "Enabled", 1);
  settings::WriteProfileString("Profiles\\ID0\\Directories", "DatabaseDir", CString::FromQString(a));
  settings::WriteProfileInt("Profiles\\ID1", "Enabled", 1);
  settings::WriteProfileString("Profiles\\ID1\\Directories", "DatabaseDir", CString::FromQString(c));
  settings::WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID0\\");
  char section[30] = {};
  ASSERT_EQ(SelectProfile(0, section, nullptr), 0);
  // Folder b belongs to no profile, so standing in it shows whether a call moved the directory:
  // the constructor goes to a, the second look stays in b, and after the switch to ID1 the next
  // look goes to c.
  std::filesystem::current_path(b.toStdString());
  CVitrelDLL app;  // the first look at the profile: its folder
  EXPECT_EQ(Cwd(), a);
  std::filesystem::current_path(b.toStdString());
  app.SetDatabaseDirectory();  // the same profile: the directory stays
  EXPECT_EQ(Cwd(), b);
  ASSERT_EQ(ChangeProfileLocation("Profiles\\ID1\\"), 0);
  std::filesystem::current_path(b.toStdString());
  app.SetDatabaseDirectory();
  EXPECT_EQ(Cwd(), c);
}

// A program's window answering the shared questions, in this process.
struct Host {
  Host() {
    window = receiver.AddWindow([this](std::uint32_t msg, qipc::WParam code, qipc::LParam) -> qipc::LResult {
      qipc::SharedBlock b = qipc::SharedBlock::Open();
      if (!b || msg != qipc::WM_SHAREDREQUEST) return msg == qipc::WM_SHAREDADDITEM;
      seenText = qipc::RequestText(*b);
      // Noted before the switch, because SRQ_FINDITEM puts its answer in the same flag.
      seenFlag = b->flag;
      switch (code) {
        case qipc::SRQ_GETCUSTOMER: qipc::SetCustomerNumber(*b, "12345678"); return 1;
        case qipc::SRQ_FINDITEM:
          b->row = 17;
          b->flag = 1;
          return 1;
        default: return 0;
      }
    });
    qipc::BindWindowHandle(&handle, window);
  }
  ~Host() { qipc::UnbindWindowHandle(&handle); }
  qipc::Receiver receiver;
  qipc::WindowRef window;
  int handle = 0;
  QByteArray seenText;
  int seenFlag = -1;
};

// Texts are cut in both directions: the host's "12345678" arrives as "123456" with the end mark at
// index 6, and sixty X go out as 48 with the mark at index 48.
TEST_F(FrameTest, AskerWritesTheBoundedRequestAndReadsTheAnswer) {
  qipc::SharedBlock keep = qipc::SharedBlock::Create();
  Host host;
  vitrel::CSharedAsker asker(&host.handle);
  ASSERT_EQ(asker.Host(), host.window);
  EXPECT_EQ(asker.GetCustomer(), QByteArray("123456"));
  EXPECT_EQ(keep->customerNumber[6], '\0');
  const QByteArray longText(60, 'X');
  EXPECT_EQ(asker.FindItem(longText, true), 17);
  EXPECT_EQ(host.seenText, QByteArray(48, 'X'));
  EXPECT_EQ(host.seenFlag, 1);
  EXPECT_EQ(keep->text[48], '\0');
  EXPECT_FALSE(asker.IsOrderOpen());  // answered 0
  // No host bound: nothing is asked, the answer is no.
  int unbound = 0;
  vitrel::CSharedAsker nobody(&unbound);
  EXPECT_EQ(nobody.FindItem("A", false), -1);
  EXPECT_TRUE(nobody.GetCustomer().isEmpty());
}

TEST_F(FrameTest, SplashClosesItselfAfterItsTime) {
  CVitrelDLL app;
  app.ShowSplashScreen(nullptr);
  EXPECT_FALSE(app.SplashUp());  // not allowed before the gate allowed it
  app.EnableSplashScreen(true);
  // Started before the splash is shown, so the measured time includes the whole display; the 50 ms
  // taken off below allow for a timer that fires a little early.
  QElapsedTimer t;
  t.start();
  app.ShowSplashScreen(nullptr);
  ASSERT_TRUE(app.SplashUp());
  app.ShowSplashScreen(nullptr);  // one at a time
  int windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<CSplashWnd*>(w) && w->isVisible()) ++windows;
  EXPECT_EQ(windows, 1);
  // qWaitFor keeps the event loop running, without which the splash could not close itself. Its
  // 5000 ms must stay above kShowMs.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !app.SplashUp(); }, 5000));
  EXPECT_GE(t.elapsed(), CSplashWnd::kShowMs - 50);
}

// The own picture's light outline is drawn in pieces: a piece left out
// would leave a gap in the frame around the picture.
TEST_F(FrameTest, OwnPictureOutlineRunsRoundTheWholeEdge) {
  const QImage pic = CSplashWnd::OwnPicture().toImage();
  const int w = pic.width(), h = pic.height();
  // An edge pixel counts as outline when it is more than 20 grey levels lighter than its neighbour
  // one step inwards. The loops leave out the corners, which the last two checks cover.
  auto lighter = [&](int x, int y, int ix, int iy) { return qGray(pic.pixel(x, y)) > qGray(pic.pixel(ix, iy)) + 20; };
  for (int x = 1; x < w - 1; ++x) {
    ASSERT_TRUE(lighter(x, 0, x, 1)) << "top, x=" << x;
    ASSERT_TRUE(lighter(x, h - 1, x, h - 2)) << "bottom, x=" << x;
  }
  for (int y = 1; y < h - 1; ++y) {
    ASSERT_TRUE(lighter(0, y, 1, y)) << "left, y=" << y;
    ASSERT_TRUE(lighter(w - 1, y, w - 2, y)) << "right, y=" << y;
  }
  // Each pixel is blended once: the corners are no lighter than the sides.
  EXPECT_EQ(pic.pixel(0, 0), pic.pixel(1, 0));
  EXPECT_EQ(pic.pixel(w - 1, h - 1), pic.pixel(w - 2, h - 1));
}

TEST_F(FrameTest, SplashFallsBackToItsOwnPicture) {
  const QString d = Folder("pics");
  // LoadPicture finds splash.bmp through the working directory. The size of the result tells which
  // picture came back.
  std::filesystem::current_path(d.toStdString());
  QFile bad(d + "/splash.bmp");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a bitmap");
  bad.close();
  QPixmap p = CSplashWnd::LoadPicture();
  EXPECT_EQ(p.size(), CSplashWnd::OwnPicture().size());
  QImage good(32, 16, QImage::Format_RGB32);
  good.fill(Qt::green);
  ASSERT_TRUE(good.save(d + "/splash.bmp", "BMP"));
  EXPECT_EQ(CSplashWnd::LoadPicture().size(), QSize(32, 16));
}

}  // namespace

int main(int argc, char** argv) {
  // The 0 keeps a platform already set in the environment. This must come before QApplication,
  // which picks its platform when it is built.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The block, the mark and the endpoints live in a runtime folder of the test's own.
  // With no profile the library works in Documents' "Quintar 32": the test's own.
  testsupport::IsolateUserFolders(Scratch().path());
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
