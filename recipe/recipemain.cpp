// The menu costing program: "recipe [customer]". The order program passes
// the open order's customer; without one the editor asks for it.
#include <QPointer>

#include "genapplication.h"
#include "qtmsgbox.h"
#include "recipeapp.h"
#include "recipedlg.h"
#include "vitrel.h"

int main(int argc, char** argv) {
  RecipeAppPorts ports;
  CRecipeApp app(CommandLineOf(argc, argv), ports);
  CGenApplication qapp(argc, argv, app, "RECIPE");
  msgbox::UseQtMessageBoxes();

  // The editor is the host of the display dialogs once it exists (the first
  // customer selection comes before it, over the desktop).
  QPointer<QWidget> host;
  RecipeEditorPorts editorPorts;
  editorPorts.selectCustomer = [&host](CString& chosen) {
    char customer[8] = {};
    if (::SelectCust(0, "Recipe", customer, 0, host.data()) != VITREL_IDOK) return false;
    chosen = CString(customer, 6);
    return true;
  };
  editorPorts.itemInfo = [&host](const CString& item) {
    static_cast<void>(::VitrelItemInfo(item, "", host.data(), host.data()));
  };
  app.SetEditorRunner([&](const CString& commandLine) {
    CRecipeDlg editor(commandLine, editorPorts);
    host = &editor;
    editor.exec();
    host = nullptr;
  });
  return app.InitInstance();
}
