// A document and an application object that answer as a test sets them, and
// log what they were asked.
#pragma once

#include <string>
#include <vector>

#include "genapp.h"
#include "gendoc.h"

// The answers come from the public fields, which a test may change between calls; the line count
// follows items by itself. Calls that would alter an order do nothing, and adding an item answers
// -1.
class CFakeDoc : public CGenDoc {
 public:
  int GetLineCount() override { return static_cast<int>(items.size()); }
  CString GetCustomerNumber() override { return customer; }
  CString GetChainCode() override { return "CH01"; }
  bool IsOrderOpen() override { return open; }
  bool IsOrderEditable() override { return editable; }
  int AddItemWithUnit(const CString&, const CString&, int, int) override { return -1; }
  void SetLineQuantity(int, int) override {}
  void SetLinePrice(int, float, float, float, float, const CString&, bool) override {}
  int OpenByNumber(int) override { return 0; }
  int ShowHistoricalOrder(int) override { return 0; }
  void CloseCurrent() override {}
  // The framework's search over the items, logged.
  int FindItemRow(const CString& text, bool move) override {
    // Logged before the search runs, so a miss is recorded too: "ABC" with move set gives
    // "ABC|move".
    finds.push_back(std::string(text.c_str()) + (move ? "|move" : "|stay"));
    return CGenDoc::FindItemRow(text, move);
  }
  // The row is used as an index unchecked, so it must lie from 0 to one below the size of items.
  CString RowItemNumber(int row) override { return items[static_cast<size_t>(row)]; }
  void ShowFoundRow(int row) override { shown.push_back(row); }

  std::vector<CString> items;
  CString customer = "000123";
  bool open = true;
  bool editable = true;
  std::vector<std::string> finds;
  std::vector<int> shown;
};

class CFakeApp : public CGenApp {
 public:
  explicit CFakeApp(StartupPorts ports = {}) : CGenApp(std::move(ports)) {}
  void LoadAuthorizations(const char*, const char*, const char*) override {}
  int FindClassAuthorization(CString, CString, CString) override { return 1; }
  int FindItemAuthorization(const char* item, const char* category, const char* major, const char* line) override {
    // The four arguments are joined in call order with bars between them; none may be null, as
    // they go into a std::string.
    asked.push_back(std::string(item) + "|" + category + "|" + major + "|" + line);
    return authorize;
  }
  int IsItemAuthorized(const char*) override { return 1; }
  int GetHostFlag() override { return hostFlag; }
  bool MustSelectProfile() override { return mustSelect; }

  // Answers the item lookup alone: the class lookup and IsItemAuthorized give 1 whatever is set
  // here.
  int authorize = 1;
  int hostFlag = 0;
  bool mustSelect = false;
  std::vector<std::string> asked;
};
