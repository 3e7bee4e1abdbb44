/*
 * Starts the menu costing program: once the shared start-up has succeeded, missing tables are
 * created and the recipe editor runs until it is closed. The tables come before the editor because
 * it works on them.
 */
#include "recipeapp.h"

#include "mnprice.h"
#include "orders.h"
#include "recipetables.h"

namespace {

template <class DB>
void Ensure(const char* createName, std::vector<CString>& created) {
  DB db;
  const int status = db.Open();
  // Only a missing file leads to a new table. Any other open error leaves the existing file
  // untouched, and a failed creation is not listed.
  if (status == kStatusFileNotFound && db.CreateTable(createName) == 0) created.emplace_back(createName);
  db.Close();
}

}  // namespace

std::vector<CString> EnsureRecipeTables() {
  std::vector<CString> created;
  Ensure<CPortionSizeDB>("PTNSIZE.DB", created);
  Ensure<COrderDB>("ORDER.DB", created);
  Ensure<COrderItemDB>("ORDRITEM.DB", created);
  Ensure<CMenuCategoryDB>("MenuCategory.DB", created);
  Ensure<CMenuHdrDB>("MENUHDR.DB", created);
  Ensure<CMenuItemDB>("MenuItem.DB", created);
  return created;
}

CRecipeApp::CRecipeApp(CString commandLine, RecipeAppPorts ports)
    : CGenApp(ports.startup), m_commandLine(std::move(commandLine)), m_recipePorts(std::move(ports)) {}

int CRecipeApp::InitInstance() {
  // The gate has said why when the shared start-up ends the program.
  if (CGenApp::InitInstance() != 1) return 0;
  static_cast<void>(EnsureRecipeTables());
  if (m_recipePorts.runEditor) m_recipePorts.runEditor(m_commandLine);
  return 0;
}
