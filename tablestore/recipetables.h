// The menu costing program's own tables: the recipe headers (MENUHDR.DB,
// variable-length records ending in the recipe's notes), the ingredient
// lines of each recipe (MENUITEM.DB) and a customer's recipe categories
// (MenuCategory.DB). The host never sends them and the update import never
// touches them: their import and export do nothing.
//
// A recipe key (14 characters) names one recipe in the whole file, a
// category code (14) one category; both are stored upper case. A
// customer's recipes and categories sit under key 0, the type letter and
// the customer number; only type 'C' is ever listed.
#pragma once
#include <vector>

#include "clock.h"
#include "tabledef.h"

class CMenuHdr {
 public:
  CString RecipeKey;           // 14, upper case, blank padded
  CString RecipeName;          // 30
  CString CustomerNumber;      // 8, upper case, blank padded
  CString CategoryCode;        // 14, upper case, blank padded; blank when none
  CString Notes;               // at most 4096 characters are stored
  CString RecipeId;            // 20, free text as the user typed it
  char Type = 'G';             // 'C': a customer's recipe, the only type listed
  double SellPrice = 0;        // of one serving
  double DesiredFoodCost = 0;  // percent
  double Reserved1 = 0;
  double Reserved2 = 0;
  qclock::Time LastChange = 0;  // set by every insert and update
};

class CMenuHdrDB : public CTable<CMenuHdr, CMenuHdrDB> {
 public:
  static constexpr int kFixedLength = 127;  // the record length the file is created with
  static constexpr int kNoteOffset = 124;
  static constexpr int kMaxNote = 4096;
  // A record is the note's length plus 128: the note's NUL and three zero bytes follow it.
  static constexpr int kMaxRecord = 128 + kMaxNote;  // 4224
  static const tbl::TableDef<CMenuHdr>& Def();

  [[nodiscard]] int GetExportRecordLength() override { return kMaxRecord; }
  [[nodiscard]] int ImportRecord(char /*firstByte*/) override { return 0; }
  [[nodiscard]] int ExportRecord(const uint8_t* /*record*/, FILE* /*out*/) override { return 0; }

  void ToRecord(const CMenuHdr& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CMenuHdr& obj) override;

  // The recipe of that key (blank padded to 14, upper-cased).
  [[nodiscard]] int GetRecord(CMenuHdr& out, const char* recipeKey);
  // The first recipe under key 0 for type 'C' and the customer (its first
  // six characters); 4 when the record found belongs to another customer.
  [[nodiscard]] int GetFirstForCustomer(CMenuHdr& out, const char* customer);
  // Inserts the header stamped with the current time (the object keeps its own).
  [[nodiscard]] int InsertRecord(const CMenuHdr& header);
  // Rewrites the stored recipe of the header's key, stamped with the
  // current time; 4 when there is none yet (the caller then inserts).
  [[nodiscard]] int UpdateRecord(const CMenuHdr& header);
  // A key that is not in the file counts as deleted.
  [[nodiscard]] int DeleteRecord(const char* recipeKey);

  // The customer's recipes of type 'C' in key order (equal keys in the
  // order they were inserted). Answers the status that ended the walk:
  // 0 at its natural end, else the failure.
  [[nodiscard]] int ReadCustomerRecipes(const char* customer, std::vector<CMenuHdr>& out);

 protected:
  uint16_t RecordLengthFor(const CMenuHdr& obj) override;
};

class CMenuItem {
 public:
  CString RecipeKey;    // 14, upper case, blank padded
  CString ItemNumber;   // 12, upper case, blank padded
  CString Unit;         // 3, upper case, blank padded
  CString Description;  // 30
  CString PortionType;  // 8, a portion type name ("PC", "flOZ", "lbs")
  double ItemCost = 0;  // 0: the line takes the item's current priced cost
  double PortionsPerItem = 0;
  double Portions = 0;
};

class CMenuItemDB : public CTable<CMenuItem, CMenuItemDB> {
 public:
  static constexpr int kRecordLength = 96;
  static const tbl::TableDef<CMenuItem>& Def();

  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ImportRecord(char /*firstByte*/) override { return 0; }
  [[nodiscard]] int ExportRecord(const uint8_t* /*record*/, FILE* /*out*/) override { return 0; }

  // The recipe's first line (the key is blank padded to 14 as given: the
  // caller passes it upper case); 4 when the line found belongs to another
  // recipe. GetNextRecord goes on along key 0.
  [[nodiscard]] int GetFirstForRecipe(CMenuItem& out, const char* recipeKey);
  // Deletes every line of the recipe. Ends with 4 when the next line belongs
  // to another recipe, 9 at the end of the file, or the first other failure.
  [[nodiscard]] int DeleteRecipeLines(const char* recipeKey);

  // The recipe's lines in the order they were inserted; 0 at the natural
  // end of the walk (also for a recipe without lines), else the failure.
  [[nodiscard]] int ReadRecipeLines(const char* recipeKey, std::vector<CMenuItem>& out);
};

class CMenuCategory {
 public:
  CString CategoryCode;    // 14, upper case, zero padded
  CString Description;     // 30; the editor stores it upper case
  CString CustomerNumber;  // 8, upper case, blank padded
  char Type = 'G';         // 'C': a customer's category
};

class CMenuCategoryDB : public CTable<CMenuCategory, CMenuCategoryDB> {
 public:
  static constexpr int kRecordLength = 53;
  static const tbl::TableDef<CMenuCategory>& Def();

  [[nodiscard]] int GetExportRecordLength() override { return kRecordLength; }
  [[nodiscard]] int ImportRecord(char /*firstByte*/) override { return 0; }
  [[nodiscard]] int ExportRecord(const uint8_t* /*record*/, FILE* /*out*/) override { return 0; }

  // As the headers': type 'C' and the customer's first six characters.
  [[nodiscard]] int GetFirstForCustomer(CMenuCategory& out, const char* customer);
  [[nodiscard]] int InsertRecord(const CMenuCategory& category);
  // Finds the stored category by the first 14 characters of the code as
  // given (zero padded); 4 for a new category.
  [[nodiscard]] int UpdateRecord(const CMenuCategory& category);

  [[nodiscard]] int ReadCustomerCategories(const char* customer, std::vector<CMenuCategory>& out);
};
