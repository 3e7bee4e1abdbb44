// The menu costing program's start-up: the shared start-up of the
// framework, then the six tables it works on made when missing, then the
// recipe editor run modally; the program ends when the editor closes. There
// is no second-instance test: each start runs its own editor.
#pragma once

#include <functional>
#include <vector>

#include "genapp.h"

struct RecipeAppPorts {
  StartupPorts startup = StartupPorts::Default();
  // Runs the editor modally with the command line as its customer.
  std::function<void(const CString& commandLine)> runEditor;
};

// Opens PTNSIZE.DB, ORDER.DB, ORDRITEM.DB, MenuCategory.DB, MENUHDR.DB and
// MENUITEM.DB in that order and creates each that is missing; every one is
// closed again. Answers the names created, in order (failures are not
// reported).
std::vector<CString> EnsureRecipeTables();

class CRecipeApp : public CGenApp {
 public:
  CRecipeApp(CString commandLine, RecipeAppPorts ports);

  // The steps, then 0, so that the program ends once the editor closed.
  int InitInstance() override;

  void LoadAuthorizations(const char*, const char*, const char*) override {}
  int FindClassAuthorization(CString, CString, CString) override { return 1; }
  int FindItemAuthorization(const char*, const char*, const char*, const char*) override { return 1; }
  int IsItemAuthorized(const char*) override { return 1; }
  int GetHostFlag() override { return 1; }

  void SetEditorRunner(std::function<void(const CString&)> run) { m_recipePorts.runEditor = std::move(run); }

 private:
  CString m_commandLine;
  RecipeAppPorts m_recipePorts;
};
