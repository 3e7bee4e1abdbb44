// The demo profile: a settings file of its own and a database folder beside
// it, filled from the demo distributor's update file through the tables'
// own update import. The settings file is written last, so a folder without
// it is a demo that was never finished and is made again.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace demosetup {

constexpr const char* kSettingsFileName = "quintar.ini";
constexpr const char* kDatabaseFolderName = "db";
constexpr const char* kUpdateFileName = "UPDATES.TXT";
constexpr const char* kProfileSection = "Profiles\\ID0\\";
// The code that unlocks the user state in the system parameters editor; the
// settings hold only its salted hash ("Security" / "AccessCode").
constexpr const char* kAccessCode = "LAKESHOREDEMO";

// What this set-up writes; a demo an older one made lacks something (the
// mark "Demo" / "Version" of its settings file is older) and is made again.
constexpr int kDemoVersion = 2;

struct Result {
  bool ok = false;
  bool alreadyThere = false;          // a complete demo was found: nothing was done
  std::vector<std::string> messages;  // what went wrong, and the import's messages
};

// The demo installation's layouts of the twelve displays ("shown width
// alignment sequence new-line label" by field), written both as the
// defaults and as the layouts the views read: the first run of the set-up
// program would copy them, and without them a list shows no column.
struct Layout {
  int display;
  std::vector<std::pair<int, const char*>> fields;
};
const std::vector<Layout>& Layouts();

// The price book's four price columns of the demo profile ("PriceBook" /
// "Column1" to "Column4"): the customer's price, the street accounts'
// matrix price (P1), cost plus 2.50 and a 20 percent margin.
const std::vector<const char*>& PriceColumns();

// Makes the demo in `folder` unless a complete one is there; `say` gets the
// progress lines.
Result Make(const std::string& folder, const std::function<void(const std::string&)>& say = {});

// Points the demo's communication profile at the demo host on loopback:
// profile 000001 "Demo host" in MODEM.DB (127.0.0.1, the FTP port, login
// "quintar", the password, passive FTP) made or rewritten, and the
// profile's default communication profile set to it. The FTP port changes
// with each start of the host, so this runs after every start.
Result PointAtHost(const std::string& folder, int ftpPort, const std::string& password);

// Whether `folder` holds a complete demo.
bool IsComplete(const std::string& folder);
// The version mark of the demo in `folder` (0: none).
int DemoVersion(const std::string& folder);

}  // namespace demosetup
