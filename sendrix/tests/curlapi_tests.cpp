// libcurl is loaded by the first connection, not linked: a library that is
// missing or is not libcurl must end the login with a message that says so,
// never crash on a function that was not found.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "curlapi.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "sendrix.h"
#include "sendrixapp.h"
#include "sendrixtest.h"

using namespace sendrix;

TEST(CurlLibrary, ResolvesEveryFunctionOrNamesWhatIsMissing) {
  struct Case {
    const char* file;
    bool loads;
    const char* says;  // a part of the reason when it does not load
  } const cases[] = {
      {kCurlLibraryFile, true, nullptr},
      {"libquintar-no-such-library.so.4", false, "libquintar-no-such-library.so.4"},
      // A library that loads but holds none of curl's functions.
      {"libm.so.6", false, "curl_global_init"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CurlApi api;
    std::string error;
    ASSERT_EQ(LoadCurlLibrary(c.file, api, error), c.loads) << error;
    if (c.loads) {
#define SENDRIX_CURL_CHECK(name) EXPECT_NE(api.name, nullptr) << #name;
      SENDRIX_CURL_FUNCTIONS(SENDRIX_CURL_CHECK)
#undef SENDRIX_CURL_CHECK
      continue;
    }
    EXPECT_EQ(api.global_init, nullptr);  // nothing half-resolved is handed out
    EXPECT_EQ(error.rfind(std::string("The FTP library (") + c.file + ") could not be loaded: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

using BrokenCurl = testsupport::ScratchTest;

// The login of a process whose "libcurl.so.4" is no libcurl: it runs in a
// child started with a library path where that name is the maths library,
// so that the one-time load of this process is not spent on it.
TEST_F(BrokenCurl, TheLoginFailsWithTheLoadersReason) {
  namespace fs = std::filesystem;
  const fs::path fake = Dir() / "lib";
  fs::create_directories(fake);
  std::error_code ec;
  fs::create_symlink("/lib/x86_64-linux-gnu/libm.so.6", fake / kCurlLibraryFile, ec);
  if (ec || !fs::exists(fake / kCurlLibraryFile)) GTEST_SKIP() << "no libm.so.6 to stand in for libcurl";

  const char* old = std::getenv("LD_LIBRARY_PATH");
  const std::string kept = old ? old : "";
  setenv("LD_LIBRARY_PATH", fake.c_str(), 1);
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a new process, so the library path counts
  EXPECT_EXIT(
      {
        TestApp();
        msgbox::Script boxes;
        CSendrixApp app;
        const int result = app.Login("127.0.0.1", "user", "secret", 21, false, 4096);
        const CString text = boxes.Shown().empty() ? CString() : boxes.Shown().front().text;
        std::fprintf(stderr, "result %d, %zu boxes: %s\n", result, boxes.Shown().size(), text.c_str());
        const bool ok = result == kFtpNotConnected && !app.LoggedIn() && boxes.Shown().size() == 1 &&
                        text.Find("The FTP library (libcurl.so.4) could not be loaded") == 0 &&
                        text.Find("curl_global_init") > 0;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
  if (old)
    setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
  else
    unsetenv("LD_LIBRARY_PATH");
}
