// Shows one of the recipe program's windows over sample rows, for a look at
// it:
//   recipe_show chart       the conversion chart
//   recipe_show list        an editable, sortable list with the category box
//                           and the amount box (Print ... and the chart from it)
//   recipe_show setup       the list print setup
//   recipe_show margins     the setup on its margins page
//   recipe_show status      the print status window
//   recipe_show pdf FILE [ROWS]  prints the sample list to a PDF, no dialogs
//   recipe_show ingredients an ingredient list of custom lines at fixed costs,
//                           one of them changed away from its defaults
//   recipe_show items       the item selection over three results
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>

#include "convertioninfodlg.h"
#include "editcontrols.h"
#include "listprint.h"
#include "listprintsetup.h"
#include "menulistctrl.h"
#include "printstatus.h"
#include "qtmsgbox.h"
#include "qtprintjob.h"
#include "samplelist.h"
#include "selectdlgs.h"

namespace {

void Describe(CListCtrlPrint& job, const CListSource& list) {
  ListPrintSettings& s = job.Settings();
  s.List = &list;
  s.CustomerText = "C00042 - Harbor Street Deli\r\n1200 Lake Shore Drive\r\nChicago IL 60610";
  s.RecipeText = "Blueberry Pancakes";
  s.CategoryText = "BREAKFAST";
  s.CostText = "$6.50\n$6.52\n$-0.02\n100.31%";
  s.FooterText = "Whisk the dry ingredients, fold in the berries last and rest the batter ten minutes.";
  s.PageFormat = "Page %d of %d";
}

// The print job without its setup dialog, printing to a file.
class DirectUi : public CQtPrintJobUi {
 public:
  bool ListPrintSetup(CListPrintSetupModel& model) override { return model.Accept(model.InitialFields()) < 0; }
};

int ShowList() {
  QDialog window;
  window.setWindowTitle("Recipe list");
  auto* layout = new QVBoxLayout(&window);
  auto* list = new CMyListCtrl(&window);
  list->SetSortable(true);
  list->SetEditLabels(true);
  recipesample::Fill(*list);
  list->setMinimumSize(620, 300);
  layout->addWidget(list);
  auto* form = new QFormLayout;
  auto* category = new CComboBoxAuto(&window);
  for (const char* c : {"BREAD", "BREAKFAST", "LUNCH", "DINNER", "DESSERT"}) category->addItem(c);
  category->setCurrentText("BREAKFAST");
  form->addRow("Category:", category);
  auto* price = new CFloatEdit(&window);
  price->SetDecimals(2);
  price->SetValue(1234.5);
  form->addRow("Sell price:", price);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(&window);
  QPushButton* print = buttons->addButton("Print ...", QDialogButtonBox::ActionRole);
  QPushButton* chart = buttons->addButton("Conversion Chart", QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Close);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
  CQtPrintJobUi ui(&window);
  QObject::connect(print, &QPushButton::clicked, &window, [&] {
    CListCtrlPrint job(ui);
    Describe(job, *list);
    job.Print();
  });
  QObject::connect(chart, &QPushButton::clicked, &window, [&] {
    CConvertionInfoDlg dlg(&window);
    dlg.exec();
  });
  layout->addWidget(buttons);
  return window.exec();
}

int ShowSetup(bool margins) {
  CListPrintSetupModel model;
  model.fonts = {PrintFontChoice{"Arial", 12}, PrintFontChoice{"Times New Roman", 6}, PrintFontChoice{"Arial", 8}};
  model.headerText = "C00042 - Harbor Street Deli\r\n1200 Lake Shore Drive\r\nChicago IL 60610";
  model.pageFormat = "Page %d of %d";
  model.footerText = "Whisk the dry ingredients, fold in the berries last.";
  CQtPrintJobUi ui;
  CListPrintSetup dialog(model, [&] { ui.PrinterSetup(); });
  if (margins) dialog.Tabs()->setCurrentIndex(1);
  return dialog.exec();
}

int ShowStatus() {
  bool cancel = false;
  CPrintStatus status(printstatus::Caption(printstatus::kUntitled).ToQString(),
                      printstatus::PrintingText(printstatus::kUntitled, "PDF", "/tmp/recipe.pdf").ToQString(), &cancel);
  status.Update(2, 3, printstatus::PercentText(2, 3).ToQString(),
                printstatus::PageText(2, 3, printstatus::RemainingTimeText(3, 2, 40000)).ToQString());
  return status.exec();
}

int PrintPdf(const char* file, int rows) {
  CMyListCtrl list;
  recipesample::Fill(list);
  for (int r = list.GetItemCount(); r < rows; ++r)
    list.AddItem({CString::Formatted("%d", 90000 + r), "ADDED INGREDIENT", "1", "PC", "0.10", "01/01/24"});
  DirectUi ui;
  ui.SetPdfOutput(QString::fromLocal8Bit(file));
  CListCtrlPrint job(ui);
  Describe(job, list);
  const CPrinterJob::Outcome outcome = job.Print();
  std::printf("%d pages\n", job.Layout().pages);
  return outcome == CPrinterJob::Outcome::Printed ? 0 : 1;
}

int ShowIngredients() {
  QWidget window;
  window.setWindowTitle("Ingredients");
  MenuListPorts ports;  // no tables, no prices: custom ingredients
  auto* list = new CMenuListCtrl(&window, ports);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(list);
  list->InsertMenuColumns();
  list->AddLine("", "", "FLOUR ALL PURPOSE", 18.5, 80, "oz", 12);
  list->AddLine("", "", "TOMATO DICED", 24.0, 6, "CUP", 2.5);
  list->AddLine("", "", "SEA SALT", 3.2, 0, "", 0.125);
  list->SetSellPrice(45.0);
  window.resize(1000, 260);
  window.show();
  return QApplication::exec();
}

int ShowItems() {
  CItemSelectionDlg dlg;
  dlg.AddItem("100234      ", "CS  LB     ", "CHEDDAR SHREDDED FANCY");
  dlg.AddItem("100120      ", "LB         ", "CHEDDAR BLOCK MILD");
  dlg.AddItem("100877      ", "CS  BX  LB ", "CHEDDAR SLICED YELLOW");
  dlg.SetPrompt("Found 3 items matching CHED.");
  return dlg.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  msgbox::UseQtMessageBoxes();
  const char* name = argc > 1 ? argv[1] : "";
  if (!std::strcmp(name, "chart")) {
    CConvertionInfoDlg dlg;
    return dlg.exec();
  }
  if (!std::strcmp(name, "list")) return ShowList();
  if (!std::strcmp(name, "setup")) return ShowSetup(false);
  if (!std::strcmp(name, "margins")) return ShowSetup(true);
  if (!std::strcmp(name, "status")) return ShowStatus();
  if (!std::strcmp(name, "ingredients")) return ShowIngredients();
  if (!std::strcmp(name, "items")) return ShowItems();
  if (!std::strcmp(name, "pdf") && argc > 2) return PrintPdf(argv[2], argc > 3 ? std::atoi(argv[3]) : 0);
  std::fprintf(stderr, "usage: recipe_show chart|list|setup|margins|status|ingredients|items|pdf FILE [ROWS]\n");
  return 2;
}
