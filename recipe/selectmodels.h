// The rules of the recipe program's two choosers, apart from their windows:
// the recipe selection (a customer's recipes, found by typing part of a
// description or recipe ID, deleted with a question) and the item selection
// (the items a search found, one to take, or none for a custom ingredient).
#pragma once

#include <vector>

#include "changenotice.h"
#include "cstring.h"
#include "itemsearch.h"
#include "liststyle.h"
#include "typeahead.h"

// The rows' bands: even rows, odd rows.
constexpr ListColour kEvenBand = ListRgb(200, 255, 255);
constexpr ListColour kOddBand = ListRgb(175, 255, 175);
inline ListColour BandOf(int row) { return row % 2 == 0 ? kEvenBand : kOddBand; }

// A key the recipe selection looks at before the list handles it.
enum class SelectKey { Letter, Space, F3, Enter, Escape, End, Home, Up, Down, Other };

// What the window does with the key after the model saw it.
struct KeyOutcome {
  bool swallowed = false;  // the key goes no further
  bool beep = false;
};

class CRecipeSelectModel {
 public:
  // The customer's recipes are read at once.
  explicit CRecipeSelectModel(const CString& customer);

  struct Row {
    CString recipeId;
    CString description;
    CString lastChange;  // "%m/%d/%y"
    CString recipeKey;
  };
  const std::vector<Row>& Rows() const { return m_rows; }
  // The one selected row, -1 for none.
  int Selected() const { return m_selected; }
  const CString& SearchText() const { return m_typeAhead.Text(); }
  const CString& ChosenKey() const { return m_chosenKey; }
  const CString& Customer() const { return m_customer; }

  // The user's events.
  void Select(int row);
  // A click on the list: selects the row (-1: none) and clears the search.
  void Click(int row);
  // A letter or space carries its character.
  KeyOutcome Key(SelectKey key, char c = 0);
  // Edit Selected Recipe and a double click: true when the dialog ends
  // with OK (a row is selected; its recipe key is the one chosen).
  bool Ok();
  // Delete Selected Recipe: asks, deletes the header and its lines and
  // reads the list again; false when nothing was deleted.
  bool DeleteSelected();
  // The list sorted by a heading: row i is the one that was order[i].
  void RowsReordered(const std::vector<int>& order);

  CChangeNotice& Notice() { return m_notice; }

 private:
  void Fill();
  bool Holds(int row, const CString& text) const;

  CString m_customer;
  std::vector<Row> m_rows;
  int m_selected = -1;
  CString m_chosenKey;
  framework::CTypeAhead m_typeAhead;
  CChangeNotice m_notice;
};

class CItemSelectionModel {
 public:
  // The results before the dialog runs; the rows are sorted ascending by
  // item number.
  void AddItem(const CString& item, const CString& units, const CString& description);
  void SetPrompt(const CString& prompt) { m_prompt = prompt; }
  const CString& Prompt() const { return m_prompt; }
  // Orders the rows for showing (the list sorts by its first column).
  void Sort();

  const std::vector<CItemSearchResult>& Rows() const { return m_rows; }
  int Selected() const { return m_selected; }
  const CString& ChosenItem() const { return m_chosenItem; }
  const CString& ChosenUnit() const { return m_chosenUnit; }

  void Select(int row);
  // Select Item, Enter or a double click: true when the dialog ends with OK.
  bool Ok();

  CChangeNotice& Notice() { return m_notice; }

 private:
  std::vector<CItemSearchResult> m_rows;
  CString m_prompt;
  int m_selected = -1;
  CString m_chosenItem;
  CString m_chosenUnit;
  CChangeNotice m_notice;
};
