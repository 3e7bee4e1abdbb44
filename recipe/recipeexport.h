// The stored form of one recipe as tab-separated text a spreadsheet reads:
// the fifteen column names, then one line per ingredient with the customer,
// the recipe and the costed line, Windows-1252, CR LF. Lines whose cost is
// not fixed are priced afresh for the recipe's customer, so the file shows
// the prices of the day.
#pragma once

#include "cstring.h"
#include "menulistmodel.h"

struct RecipeExportResult {
  enum Outcome { Written, FileFailed, TableFailed };
  Outcome outcome = Written;
  int status = 0;  // the record manager's, for TableFailed
  int lines = 0;
};

// The file's text for the recipe of that key: empty when it is not stored.
// A table that cannot be opened or read answers its status (the lines read
// before a failed read are in `text`).
int BuildRecipeExport(const CString& recipeKey, const MenuListPorts& pricing, CString& text, int& lines);

// Writes the export to `path` through a save file: a failure leaves the
// file that was there.
RecipeExportResult WriteRecipeExport(const CString& recipeKey, const CString& path, const MenuListPorts& pricing);

// The message the editor shows for the outcome.
CString RecipeExportMessage(const RecipeExportResult& result, const CString& path);
