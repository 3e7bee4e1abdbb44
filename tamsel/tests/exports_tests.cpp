// The built library as a caller sees it.
#include <dlfcn.h>

#include <set>
#include <string>

#include "exportcheck.h"
#include "tamsel.h"
#include "testsupport.h"

namespace {

// The set is compared for equality, so an extra exported name fails the test just as a missing one
// does.
const std::set<std::string> kExports = {"SelectProfile", "ProfileLocation", "ProfileDatabaseLocation",
                                        "ChangeProfileLocation", "ManageProfiles"};

// A freshly loaded copy of the library: its own state, no profile active.
class LoadedTamsel : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // RTLD_NOW resolves the library's function references during the load, so a missing dependency
    // fails here with a text from dlerror and not at some later call. RTLD_LOCAL keeps its symbols
    // from serving libraries loaded afterwards.
    m_handle = dlopen(TAMSEL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_handle, nullptr) << dlerror();
    // The lookup goes by the plain name, so it finds only an export without C++ name mangling.
    // decltype takes the signature from tamsel.h without referring to the function itself.
    m_select = reinterpret_cast<decltype(&::SelectProfile)>(dlsym(m_handle, "SelectProfile"));
    m_location = reinterpret_cast<decltype(&::ProfileLocation)>(dlsym(m_handle, "ProfileLocation"));
    m_folder = reinterpret_cast<decltype(&::ProfileDatabaseLocation)>(dlsym(m_handle, "ProfileDatabaseLocation"));
    m_change = reinterpret_cast<decltype(&::ChangeProfileLocation)>(dlsym(m_handle, "ChangeProfileLocation"));
    m_manage = reinterpret_cast<decltype(&::ManageProfiles)>(dlsym(m_handle, "ManageProfiles"));
    // A fatal failure in SetUp keeps the test body from running, so no test calls through a null
    // pointer.
    ASSERT_TRUE(m_select && m_location && m_folder && m_change && m_manage);
  }
  void TearDown() override {
    // TearDown runs even after a failed load, when there is no handle to close.
    if (m_handle) dlclose(m_handle);
    ProfileTest::TearDown();
  }

  void* m_handle = nullptr;
  decltype(&::SelectProfile) m_select = nullptr;
  decltype(&::ProfileLocation) m_location = nullptr;
  decltype(&::ProfileDatabaseLocation) m_folder = nullptr;
  decltype(&::ChangeProfileLocation) m_change = nullptr;
  decltype(&::ManageProfiles) m_manage = nullptr;
};

}  // namespace

TEST(TamselLibrary, ShowsExactlyItsFiveExports) {
  EXPECT_EQ(testsupport::ExportedFunctions(TAMSEL_LIBRARY_FILE), kExports);
}

TEST_F(LoadedTamsel, SelectsAProfileAndReportsItsFolder) {
  EXPECT_EQ(m_location(), "");
  EXPECT_EQ(m_folder(), "");

  EnableSlot(4);
  char buffer[30];
  ASSERT_EQ(m_select(0, buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "Profiles\\ID4\\");
  EXPECT_EQ(m_location(), "Profiles\\ID4\\");
  EXPECT_EQ(m_folder(), Folder(4));
  EXPECT_EQ(Cwd(), Folder(4));
  EXPECT_EQ(settings::GetProfileString("Profiles", "ActiveProfile"), "Profiles\\ID4\\");

  // Slot 5 is refused until EnableSlot has written it; the same call then succeeds.
  EXPECT_EQ(m_change("Profiles\\ID5\\"), -1);
  EnableSlot(5);
  EXPECT_EQ(m_change("Profiles\\ID5\\"), 0);
  EXPECT_EQ(m_folder(), Folder(5));
}

// Without a QApplication the list cannot be shown: the selection fails with
// -1 and changes nothing, and the manager returns quietly.
TEST_F(LoadedTamsel, DialogsWithoutAnApplicationFailQuietly) {
  if (QCoreApplication::instance()) GTEST_SKIP() << "an application object exists in this process";
  EnableSlot(1);
  EnableSlot(6);
  // With two enabled slots and force set to 1, the selection below needs the list. Activating ID1
  // this way stores no ActiveProfile, which is why none is expected afterwards.
  ASSERT_EQ(m_change("Profiles\\ID1\\"), 0);
  char buffer[30] = "untouched";
  EXPECT_EQ(m_select(1, buffer, nullptr), -1);
  EXPECT_STREQ(buffer, "untouched");
  EXPECT_EQ(m_location(), "Profiles\\ID1\\");
  EXPECT_EQ(m_folder(), Folder(1));
  EXPECT_FALSE(settings::HasProfileValue("Profiles", "ActiveProfile"));
  // There is no result to compare: the test passes if the call comes back.
  m_manage();
}
