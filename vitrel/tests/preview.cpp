// Shows the keypad dialog over a small main window, or with "list" a styled
// list with a few styled rows, "password" the password dialog, "splash" the
// splash window, to look at them. A number as the argument
// shows that key of the keypad held down.
#include <QApplication>
#include <QMainWindow>
#include <QDir>
#include <QTableWidget>
#include <QTimer>
#include <cstring>

#include <QTemporaryDir>

#include "mnprice.h"
#include "overridedlgs.h"
#include "passworddlg.h"
#include "phonedlg.h"
#include "qtdialogs.h"
#include "records.h"
#include "splashwnd.h"
#include "styledlist.h"

// Opens one window chosen by the first argument and runs until it is closed. Every named choice
// returns from its own branch, so the keypad at the end is reached with no argument or with one
// that matches no name. The price windows first fill a table in a temporary directory, while the
// other choices need no table set up here.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InstallQtVitrelDialogs();
  QMainWindow main;
  main.setWindowTitle("Order");
  main.resize(800, 600);
  if (argc > 1 && std::strcmp(argv[1], "list") == 0) {
    auto* list = new CListCtrlStyled(&main);
    list->InsertColumn(0, "Invoice", Qt::AlignLeft, 100);
    list->InsertColumn(1, "Date", Qt::AlignCenter, 90);
    list->InsertColumn(2, "Amount", Qt::AlignRight, 90);
    for (int i = 0; i < 6; ++i) {
      // The rows run from INV01000 with 125.50 to INV01005 with 753.00.
      list->InsertItem(i, CString::Formatted("INV%05d", 1000 + i));
      list->SetItemText(i, 1, CString::Formatted("03/%02d/2024", i + 1));
      list->SetItemText(i, 2, CString::Formatted("%.2f", 125.5 * (i + 1)));
    }
    list->Styles().RowStyle(1)->SetBackColour(ListRgb(255, 220, 220));
    list->Styles().RowStyle(1)->SetFlags(kListBold | kListBackColour);
    // Row 1 and column 2 cross at this cell, so row, column and cell settings meet in one place.
    list->Styles().Cell(1, 2)->SetFlags(kListNoRowStyle);
    list->Styles().ColumnStyle(2)->SetTextColour(ListRgb(0, 0, 160));
    list->Styles().Cell(3, 0)->SetFlags(kListItalic);
    list->setCurrentItem(list->topLevelItem(4));
    main.setCentralWidget(list);
    main.show();
    return app.exec();
  }
  if (argc > 1 && (std::strcmp(argv[1], "quotes") == 0 || std::strcmp(argv[1], "costs") == 0)) {
    QTemporaryDir dir;
    // The table is created by a bare file name, so the current directory decides where it lands.
    // The directory is deleted when dir goes out of scope, after the dialog's loop has ended.
    QDir::setCurrent(dir.path());
    CManualPriceDB db;
    testdata::Must(db.CreateTable("MNPRICE.DB"));
    const char* items[] = {"100234", "100877", "204410", "305002"};
    for (int i = 0; i < 4; ++i)
      testdata::Must(db.SavePrice("    ", "        ", "000100", items[i], "CS", 2.5f * (i + 1), "", "MPCF"[i], false));
    db.Close();
    main.show();
    // Only "quotes" and "costs" get this far, so the first letter is enough to tell them apart.
    if (argv[1][0] == 'q') {
      vitrel::OverridePricing pricing;
      pricing.price = [](const CManualPrice& p, const CString&) { return p.Amount * 3; };
      pricing.editQuote = [] { return true; };
      pricing.enableQuote = [] { return false; };
      vitrel::COverrideListModel list("", "", "000100", pricing);
      list.Load();
      CQuoteList dlg(list, &main);
      // With any second argument the list opens with its second row already being edited; the
      // timer waits for the loop that exec starts.
      if (argc > 2) QTimer::singleShot(0, [&] { dlg.List()->selectRow(1); dlg.BeginEdit(); });
      dlg.exec();
      return 0;
    }
    vitrel::CCostManagerModel manager;
    manager.AddItem("100234", "CS", "CHICKEN BREAST BNLS 4OZ", "000100", 48.50f, 40);
    manager.AddItem("204410", "EA", "ROMAINE HEARTS", "000100", 4.99f, 2);
    manager.AddItem("305002", "CS", "FRIES 3/8 CRINKLE", "000100", 32.10f, 60);
    CCostManagerDlg dlg(manager, &main);
    dlg.show();
    return app.exec();
  }
  if (argc > 1 && std::strcmp(argv[1], "password") == 0) {
    main.show();
    CGetPassword dlg(&main);
    dlg.exec();
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "splash") == 0) {
    main.show();
    auto* splash = new CSplashWnd(&main, CSplashWnd::OwnPicture(), [] {});
    splash->show();
    return app.exec();
  }
  main.show();
  CPhoneDlg dlg("4145550100", "Enter New Dial-Back Phone Number", &main);
  // The argument is the key's control id, not its digit. setDown only draws the key as pressed and
  // sends no click, so the number stays as it was.
  if (argc > 1) QTimer::singleShot(0, [&] { qobject_cast<QPushButton*>(dlg.Control(std::atoi(argv[1])))->setDown(true); });
  dlg.exec();
  return 0;
}
