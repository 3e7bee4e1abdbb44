// The built library as a caller sees it.
#include <dlfcn.h>

#include <set>
#include <string>

#include "exportcheck.h"
#include "tamsel.h"
#include "testsupport.h"

namespace {

const std::set<std::string> kExports = {"SelectProfile", "ProfileLocation", "ProfileDatabaseLocation",
                                        "ChangeProfileLocation", "ManageProfiles"};

// A freshly loaded copy of the library: its own state, no profile active.
class LoadedTamsel : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    handle_ = dlopen(TAMSEL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    select_ = reinterpret_cast<decltype(&::SelectProfile)>(dlsym(handle_, "SelectProfile"));
    location_ = reinterpret_cast<decltype(&::ProfileLocation)>(dlsym(handle_, "ProfileLocation"));
    folder_ = reinterpret_cast<decltype(&::ProfileDatabaseLocation)>(dlsym(handle_, "ProfileDatabaseLocation"));
    change_ = reinterpret_cast<decltype(&::ChangeProfileLocation)>(dlsym(handle_, "ChangeProfileLocation"));
    manage_ = reinterpret_cast<decltype(&::ManageProfiles)>(dlsym(handle_, "ManageProfiles"));
    ASSERT_TRUE(select_ && location_ && folder_ && change_ && manage_);
  }
  void TearDown() override {
    if (handle_) dlclose(handle_);
    ProfileTest::TearDown();
  }

  void* handle_ = nullptr;
  decltype(&::SelectProfile) select_ = nullptr;
  decltype(&::ProfileLocation) location_ = nullptr;
  decltype(&::ProfileDatabaseLocation) folder_ = nullptr;
  decltype(&::ChangeProfileLocation) change_ = nullptr;
  decltype(&::ManageProfiles) manage_ = nullptr;
};

}  // namespace

TEST(TamselLibrary, ShowsExactlyItsFiveExports) {
  EXPECT_EQ(testsupport::ExportedFunctions(TAMSEL_LIBRARY_FILE), kExports);
}

TEST_F(LoadedTamsel, SelectsAProfileAndReportsItsFolder) {
  EXPECT_EQ(location_(), "");
  EXPECT_EQ(folder_(), "");

  EnableSlot(4);
  char buffer[30];
  ASSERT_EQ(select_(0, buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "Profiles\\ID4\\");
  EXPECT_EQ(location_(), "Profiles\\ID4\\");
  EXPECT_EQ(folder_(), Folder(4));
  EXPECT_EQ(Cwd(), Folder(4));
  EXPECT_EQ(settings::GetProfileString("Profiles", "ActiveProfile"), "Profiles\\ID4\\");

  EXPECT_EQ(change_("Profiles\\ID5\\"), -1);
  EnableSlot(5);
  EXPECT_EQ(change_("Profiles\\ID5\\"), 0);
  EXPECT_EQ(folder_(), Folder(5));
}

// Without a QApplication the list cannot be shown: the selection fails with
// -1 and changes nothing, and the manager returns quietly.
TEST_F(LoadedTamsel, DialogsWithoutAnApplicationFailQuietly) {
  if (QCoreApplication::instance()) GTEST_SKIP() << "an application object exists in this process";
  EnableSlot(1);
  EnableSlot(6);
  ASSERT_EQ(change_("Profiles\\ID1\\"), 0);
  char buffer[30] = "untouched";
  EXPECT_EQ(select_(1, buffer, nullptr), -1);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(location_(), "Profiles\\ID1\\");
  EXPECT_EQ(folder_(), Folder(1));
  EXPECT_FALSE(settings::HasProfileValue("Profiles", "ActiveProfile"));
  manage_();
}
