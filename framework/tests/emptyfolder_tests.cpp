// Emptying TEMP: everything below the folder goes, nothing outside it, and
// nothing a running order program holds.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "scratchtest.h"
#include "workfolders.h"

namespace {

class EmptyFolderTest : public testsupport::ScratchTest {
 protected:
  QString Path(const QString& rel) const { return QString::fromStdString(Dir().string()) + "/" + rel; }
  void Write(const QString& rel) {
    QDir().mkpath(QFileInfo(Path(rel)).path());
    QFile f(Path(rel));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  static bool Exists(const QString& p) { return QFileInfo::exists(p) || QFileInfo(p).isSymLink(); }
};

// Without the care for links, a link in TEMP would take the emptying into
// whatever folder it points at.
TEST_F(EmptyFolderTest, EmptiesNestedFoldersAndRemovesLinksWithoutFollowingThem) {
  Write("TEMP/a.tmp");
  Write("TEMP/sub/b.tmp");
  Write("TEMP/sub/deeper/c.tmp");
  Write("outside/keep.txt");
  ASSERT_EQ(::symlink(Path("outside").toLocal8Bit().constData(), Path("TEMP/link").toLocal8Bit().constData()), 0);
  ASSERT_EQ(::symlink(Path("outside/keep.txt").toLocal8Bit().constData(),
                      Path("TEMP/sub/filelink").toLocal8Bit().constData()),
            0);

  EXPECT_EQ(framework::EmptyFolder(Path("TEMP")), 1);
  EXPECT_TRUE(QFileInfo(Path("TEMP")).isDir());
  EXPECT_TRUE(QDir(Path("TEMP")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
  EXPECT_TRUE(QFileInfo::exists(Path("outside/keep.txt")));
}

// The settings name the folder: a link to the home folder or the root, or
// an empty value, must never empty them.
TEST_F(EmptyFolderTest, RefusesEmptyPathRootHomeAndWhatHoldsTheHome) {
  // A home of the scratch folder's own, so that a failure cannot cost files.
  Write("home/user/file.txt");
  const QByteArray oldHome = qgetenv("HOME");
  qputenv("HOME", Path("home/user").toLocal8Bit());
  ASSERT_EQ(::symlink(Path("home/user").toLocal8Bit().constData(), Path("homelink").toLocal8Bit().constData()), 0);

  EXPECT_EQ(framework::EmptyFolder(""), 0);
  EXPECT_EQ(framework::EmptyFolder("   "), 0);
  EXPECT_EQ(framework::EmptyFolder("/"), 0);
  EXPECT_EQ(framework::EmptyFolder("/tmp/.."), 0);
  EXPECT_EQ(framework::EmptyFolder(Path("home/user")), 0);
  EXPECT_EQ(framework::EmptyFolder(Path("home/user/")), 0);
  EXPECT_EQ(framework::EmptyFolder(Path("homelink")), 0);
  EXPECT_EQ(framework::EmptyFolder(Path("home")), 0);
  EXPECT_EQ(framework::EmptyFolder(Path("missing")), 0);
  EXPECT_TRUE(QFileInfo::exists(Path("home/user/file.txt")));
  qputenv("HOME", oldHome);
}

// A folder held by a running program keeps its files; a lock nobody holds
// any more (the holder ended) counts for nothing.
TEST_F(EmptyFolderTest, AHeldFolderIsLeftAloneAndAReleasedOneEmptied) {
  QDir().mkpath(Path("TEMP"));
  framework::CHeldFolder held;
  ASSERT_TRUE(held.Hold(Path("TEMP/RECEIVED")));
  EXPECT_TRUE(held.IsHeld());
  Write("TEMP/RECEIVED/UPD0001.TMP");
  Write("TEMP/other/x.tmp");

  // A second holder (the same folder from another program) does not get it.
  framework::CHeldFolder second;
  EXPECT_FALSE(second.Hold(Path("TEMP/RECEIVED")));

  EXPECT_EQ(framework::EmptyFolder(Path("TEMP")), 1);
  EXPECT_TRUE(QFileInfo::exists(Path("TEMP/RECEIVED/UPD0001.TMP")));
  EXPECT_FALSE(QFileInfo::exists(Path("TEMP/other")));

  held.Release();
  EXPECT_EQ(framework::EmptyFolder(Path("TEMP")), 1);
  EXPECT_FALSE(QFileInfo::exists(Path("TEMP/RECEIVED")));

  // Held again after it was removed: the folder is made afresh.
  EXPECT_TRUE(held.Hold(Path("TEMP/RECEIVED")));
  EXPECT_TRUE(QFileInfo(Path("TEMP/RECEIVED")).isDir());
}

TEST_F(EmptyFolderTest, ALinkIsNeverHeld) {
  QDir().mkpath(Path("TEMP"));
  QDir().mkpath(Path("elsewhere"));
  ASSERT_EQ(::symlink(Path("elsewhere").toLocal8Bit().constData(), Path("TEMP/RECEIVED").toLocal8Bit().constData()), 0);
  framework::CHeldFolder held;
  EXPECT_FALSE(held.Hold(Path("TEMP/RECEIVED")));
}

}  // namespace
