// The recipe editor's rules, apart from its window (CRecipeDlg): the
// customer and its categories, loading a recipe into the ingredient list,
// saving it (one record-manager transaction over the header, its lines and
// an older key's removal), clearing it, the cost summary, the category box,
// Copy To, New Customer, the ingredient buttons, Item Info, Print and
// Export. The window shows the fields and forwards the user's actions.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "clock.h"
#include "cstring.h"
#include "menulistmodel.h"
#include "recipetables.h"

// What the editor reaches outside its rules. An empty function answers as a
// cancelled dialog.
struct RecipeEditorPorts {
  MenuListPorts list = MenuListPorts::Default();
  // The customer selection (no quote customers, "Recipe", no credit check):
  // true with the chosen number.
  std::function<bool(CString& chosen)> selectCustomer;
  // The customer's recipe selection: true with the chosen key, false for
  // "Create New Recipe".
  std::function<bool(const CString& customer, CString& key)> selectRecipe;
  // The item's information window.
  std::function<void(const CString& item)> itemInfo;
  // The save dialog of the export: true with the chosen path.
  std::function<bool(CString& path)> chooseExportFile;
};

// What Print hands the list printer, the texts as the summary shows them.
struct RecipePrintTexts {
  CString customer;
  CString name;
  CString category;
  CString costBlock;
  CString notes;
  CString pageFormat = "Page %d of %d";
};

// "%Y%j%H%M%S" of the local time: 13 characters.
CString ClockCode(qclock::Time t);
// The stored form of a key: "AA" in place of its first two characters.
CString AaForm(const CString& key);

class CRecipeEditorModel {
 public:
  // The command line: a customer number, maybe in blanks and double quotes.
  // `list`: the ingredient list's model the window shows (its widget then
  // forwards the list's notices to OnLineChanged); null: one of its own.
  explicit CRecipeEditorModel(const CString& commandLine, RecipeEditorPorts ports = {}, CMenuListModel* list = nullptr);

  // The window opened: the list's columns are in; loads customer and recipe.
  // False when the editor must end (no valid customer).
  bool Open();
  bool Ended() const { return m_ended; }

  // Shows the customer and reads its categories; false (string 106 shown,
  // the editor ended) when CUST.DB does not hold it.
  bool LoadCustomer();
  // Offers the customer's recipes and loads the chosen one, or a new one.
  void LoadRecipe(const CString& customer);
  // Writes the recipe on screen under the customer and key (empty: a new
  // recipe); a copy never changes the editor's key. True when saved.
  bool SaveRecipe(const CString& customer, const CString& key, bool copy = false);
  // Asks to save a modified recipe, then empties the editor; false when the
  // user cancelled or the save failed.
  bool ClearRecipe();
  void UpdateCostSummary();

  // The buttons and fields.
  void OnSaveButton();
  bool OnQuit();  // true: the window closes
  void OnNewRecipe();
  void OnNewCustomer();
  void OnCopyTo();
  // The new row, whose item cell the window edits; -1 for none.
  int OnAddIngredient();
  // The row the list selected, or -1; answers false for the beep.
  bool OnDeleteIngredient(int row);
  bool OnItemInfo(int row);
  void OnSellPriceLeft(double price);
  void OnDesiredFoodCostLeft(double percent);
  // False when the focus goes back to the box (No at the create question).
  bool OnCategoryLeft(const CString& text);
  // The list's notice: 1 a line changed, 0 re-priced.
  void OnLineChanged(int what);
  // False when the print stops (No at the save question).
  bool PreparePrint(RecipePrintTexts& out);
  // Writes the export file; the message says how it went.
  void ExportRecipe();

  CMenuListModel& List() { return m_list; }
  // The category box's entry as the print shows it.
  CString SelectedCategoryName() const;
  const CString& CustomerNumber() const { return m_customer; }
  const CString& CustomerBlock() const { return m_customerBlock; }
  const CString& RecipeKey() const { return m_recipeKey; }
  const CString& CategoryCode() const { return m_categoryCode; }
  const std::vector<CString>& CategoryNames() const { return m_categoryNames; }
  // The entry the box selects, or -1.
  int SelectedCategory() const { return m_selectedCategory; }
  bool Modified() const { return m_modified; }
  bool CommandsEnabled() const;

  CString Name, RecipeId, Notes;
  double SellPrice = 0.0;
  double DesiredFoodCost = 0.0;
  CString CostText, ProfitText, FoodCostText, SuggestedText;

  // The window shows the fields again.
  void SetFieldsShown(std::function<void()> shown) { m_shown = std::move(shown); }

 private:
  void Show();
  void SelectCategoryOf(const CString& code);
  int WriteRecipe(const CMenuHdr& header, bool insertOnly, const CString& oldKeyToDrop);
  bool AskSaveFirst(const char* question);

  RecipeEditorPorts m_ports;
  std::unique_ptr<CMenuListModel> m_ownList;
  CMenuListModel& m_list;
  CString m_customer;
  CString m_customerBlock;
  CString m_recipeKey;
  CString m_categoryCode;
  std::vector<CString> m_categoryNames;
  std::vector<CString> m_categoryCodes;
  int m_selectedCategory = -1;
  bool m_modified = false;
  bool m_ended = false;
  std::function<void()> m_shown;
};
