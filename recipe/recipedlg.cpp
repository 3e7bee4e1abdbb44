/*
 * Builds the recipe editor's window and carries values between its widgets and CRecipeEditorModel,
 * which holds the recipe and makes the decisions. Commands mostly run in three steps: ReadFields()
 * copies the widgets into the model, the model acts, and ShowFields() or Refresh() writes the
 * result back. Reading first matters, because showing overwrites whatever was typed but not yet
 * read. The model also calls ShowFields() by itself when its values change. The ingredient lines
 * are the exception: they live in the list control's own model, which the editor model shares.
 */
#include "recipedlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "convertioninfodlg.h"
#include "editcontrols.h"
#include "listprint.h"
#include "menulistctrl.h"
#include "popupdlg.h"
#include "qtprintjob.h"
#include "selectdlgs.h"

namespace {

QString Q(const CString& s) { return s.ToQString(); }
CString C(const QString& s) { return CString::FromQString(s); }

}  // namespace

CRecipeDlg::CRecipeDlg(const CString& commandLine, RecipeEditorPorts ports, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Menu Costing");
  setObjectName("RecipeDlg");
  UseQtItemSelection(ports.list, this);
  // A refused selection leaves key alone and answers false, on which the model starts a new
  // recipe.
  ports.selectRecipe = [this](const CString& customer, CString& key) {
    CRecipeSelect select(customer, this);
    if (select.exec() != QDialog::Accepted) return false;
    key = select.ChosenKey();
    return true;
  };
  ports.chooseExportFile = [this](CString& path) {
    // The tables are opened by bare name in the current folder: it stays.
    const QString folder = QDir::currentPath();
    QFileDialog dialog(this, "Export To", QString(), "Text Files (*.txt);;All Files (*.*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("txt");
    dialog.selectFile("Recipe.txt");
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    QDir::setCurrent(folder);
    // The path is made absolute and given native separators. On Cancel the caller's path stays as
    // it was.
    if (chosen) path = C(QDir::toNativeSeparators(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath()));
    return chosen;
  };

  // The list must exist before the editor model, which works directly on the list's line model and
  // keeps a reference to it.
  m_list = new CMenuListCtrl(this, ports.list);
  m_list->InsertMenuColumns();
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setRootIsDecorated(false);
  m_list->setAllColumnsShowFocus(true);
  m_list->setMinimumSize(900, 260);
  m_list->setStyleSheet("QTreeWidget { background: rgb(217, 245, 245); }");
  // The ports are moved away here, so the callbacks above have to be in place and ports must not
  // be used below. This constructor may already open the customer selection, at a time when the
  // field widgets do not exist yet.
  m_model = std::make_unique<CRecipeEditorModel>(commandLine, std::move(ports), &m_list->MenuModel());
  // A model given a list from outside installs no change handler on it, so edits in the list reach
  // the model only through this connection.
  connect(m_list, &CMenuListCtrl::lineChanged, this, [this](int what) { m_model->OnLineChanged(what); });
  m_model->SetFieldsShown([this] { ShowFields(); });

  m_customer = new QLabel(this);
  m_customer->setObjectName("id1002");
  m_customer->setFrameShape(QFrame::StyledPanel);
  m_customer->setMinimumWidth(280);
  m_customer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_name = new QLineEdit(this);
  m_name->setObjectName("id1000");
  m_recipeId = new QLineEdit(this);
  m_recipeId->setObjectName("id1008");
  m_category = new CComboBoxAuto(this);
  m_category->setObjectName("id1003");
  m_category->setEditable(true);
  m_sellPrice = new CFloatEdit(this);
  m_sellPrice->setObjectName("id1004");
  m_sellPrice->SetDecimals(2);
  m_desired = new CFloatEdit(this);
  m_desired->setObjectName("id1009");
  m_desired->SetDecimals(2);
  m_notes = new QPlainTextEdit(this);
  m_notes->setObjectName("id1011");
  m_notes->setMaximumHeight(70);
  auto label = [this](const char* id) {
    auto* l = new QLabel(this);
    l->setObjectName(id);
    l->setMinimumWidth(70);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
  };
  m_cost = label("id1005");
  m_profit = label("id1006");
  m_foodCost = label("id1007");
  m_suggested = label("id1010");

  auto* recipe = new QFormLayout;
  recipe->addRow("Recipe Name:", m_name);
  recipe->addRow("Recipe ID:", m_recipeId);
  recipe->addRow("Category:", m_category);
  auto* summary = new QFormLayout;
  summary->addRow("Sell Price:", m_sellPrice);
  summary->addRow("Cost:", m_cost);
  summary->addRow("Profit:", m_profit);
  summary->addRow("Food Cost %:", m_foodCost);
  summary->addRow("Desired Food Cost %:", m_desired);
  summary->addRow("Suggested Sell Price:", m_suggested);
  auto* top = new QHBoxLayout;
  top->addWidget(m_customer);
  top->addLayout(recipe, 1);
  top->addLayout(summary);

  auto* lineButtons = new QHBoxLayout;
  auto* recipeButtons = new QHBoxLayout;
  auto addTo = [this](QHBoxLayout* row, const char* text, void (CRecipeDlg::*slot)()) {
    QPushButton* b = AddButton(text, slot);
    row->addWidget(b);
    return b;
  };
  // Buttons collected in m_customerButtons are greyed by ShowFields() while no customer is set.
  // The others, such as Conversion Chart and Quit, stay usable.
  m_customerButtons.push_back(addTo(lineButtons, "Add Ingredient", &CRecipeDlg::OnAddIngredient));
  addTo(lineButtons, "Delete Ingredient", &CRecipeDlg::OnDeleteIngredient);
  addTo(lineButtons, "Item Info", &CRecipeDlg::OnItemInfo);
  addTo(lineButtons, "Conversion Chart", &CRecipeDlg::OnChart);
  lineButtons->addStretch();
  m_customerButtons.push_back(addTo(recipeButtons, "Save Recipe", &CRecipeDlg::OnSave));
  m_customerButtons.push_back(addTo(recipeButtons, "New Recipe", &CRecipeDlg::OnNewRecipe));
  addTo(recipeButtons, "New Customer", &CRecipeDlg::OnNewCustomer);
  m_customerButtons.push_back(addTo(recipeButtons, "Copy To ...", &CRecipeDlg::OnCopyTo));
  m_customerButtons.push_back(addTo(recipeButtons, "Print", &CRecipeDlg::OnPrint));
  addTo(recipeButtons, "Export To ...", &CRecipeDlg::OnExport);
  recipeButtons->addStretch();
  addTo(recipeButtons, "Quit", &CRecipeDlg::OnQuit);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(lineButtons);
  layout->addWidget(m_list, 1);
  layout->addWidget(new QLabel("Notes:", this));
  layout->addWidget(m_notes);
  layout->addLayout(recipeButtons);

  connect(m_sellPrice, &QLineEdit::editingFinished, this, [this] {
    // While ShowFields() is filling the widgets this signal is ignored, otherwise half-filled
    // fields would be read back into the model.
    if (m_showing) return;
    ReadFields();
    m_model->OnSellPriceLeft(m_sellPrice->GetValue());
    // A new sell price goes to the ingredient list too, so the rows are shown again and not just
    // the fields.
    Refresh();
  });
  connect(m_desired, &QLineEdit::editingFinished, this, [this] {
    if (m_showing) return;
    ReadFields();
    // No refresh is needed here: the model updates the cost summary and calls ShowFields() itself.
    m_model->OnDesiredFoodCostLeft(m_desired->GetValue());
  });
  connect(m_category->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    if (m_showing) return;
    ReadFields();
    // False means the user declined to create the unknown category, so the focus goes back to the
    // field for another try. ShowFields() then keeps the typed text, or restores the selected
    // category's name if there is one.
    if (!m_model->OnCategoryLeft(C(m_category->currentText()))) m_category->setFocus();
    ShowFields();
  });
}

// The editor model is a member and goes first. The list it refers to is a child widget, deleted
// afterwards by the QWidget base.
CRecipeDlg::~CRecipeDlg() = default;

QPushButton* CRecipeDlg::AddButton(const char* text, void (CRecipeDlg::*slot)()) {
  auto* b = new QPushButton(text, this);
  // Enter does nothing in the editor.
  b->setAutoDefault(false);
  b->setDefault(false);
  connect(b, &QPushButton::clicked, this, slot);
  return b;
}

bool CRecipeDlg::Start() {
  if (!m_model->Open()) return false;
  // Open() has shown the fields by now, but the list's rows still have to be brought up.
  Refresh();
  return true;
}

int CRecipeDlg::exec() {
  // Without a valid customer the model has already told the user, and the window is never shown.
  if (!Start()) return QDialog::Rejected;
  return QDialog::exec();
}

void CRecipeDlg::ShowFields() {
  // Set until the last widget is filled, so that the handlers for fields being left do nothing
  // meanwhile.
  m_showing = true;
  const CRecipeEditorModel& m = *m_model;
  m_customer->setText(Q(m.CustomerBlock()).replace("\r\n", "\n"));
  m_name->setText(Q(m.Name));
  m_recipeId->setText(Q(m.RecipeId));
  // Setting the text again would throw away the cursor position and the undo history, so it is
  // done only for a real difference.
  if (m_notes->toPlainText() != Q(m.Notes)) m_notes->setPlainText(Q(m.Notes));
  m_sellPrice->SetValue(m.SellPrice);
  m_desired->SetValue(m.DesiredFoodCost);
  m_cost->setText(Q(m.CostText));
  m_profit->setText(Q(m.ProfitText));
  m_foodCost->setText(Q(m.FoodCostText));
  m_suggested->setText(Q(m.SuggestedText));
  QStringList names;
  for (const CString& n : m.CategoryNames()) names << Q(n);
  QStringList shown;
  for (int i = 0; i < m_category->count(); ++i) shown << m_category->itemText(i);
  // Read before clear(), which also empties the edit field.
  const QString typed = m_category->currentText();
  if (names != shown) {
    m_category->clear();
    m_category->addItems(names);
  }
  // A selected category always wins. Without one, a changed list (another customer, say) empties
  // the text, since filling an empty combo box selects its first entry. With an unchanged list,
  // the text the user typed is kept.
  if (m.SelectedCategory() >= 0)
    m_category->setCurrentIndex(m.SelectedCategory());
  else if (names != shown)
    m_category->setEditText(QString());
  else
    m_category->setEditText(typed);
  for (QPushButton* b : m_customerButtons) b->setEnabled(m.CommandsEnabled());
  m_showing = false;
}

// The category is left out on purpose: it goes through OnCategoryLeft(), which may have to ask
// whether to create it.
void CRecipeDlg::ReadFields() {
  m_model->Name = C(m_name->text());
  m_model->RecipeId = C(m_recipeId->text());
  m_model->Notes = C(m_notes->toPlainText());
  m_model->SellPrice = m_sellPrice->GetValue();
  m_model->DesiredFoodCost = m_desired->GetValue();
}

void CRecipeDlg::Refresh() {
  m_list->ShowAllRows();
  ShowFields();
}

void CRecipeDlg::OnAddIngredient() {
  ReadFields();
  const int row = m_model->OnAddIngredient();
  // A negative row means that no line was added, so there is nothing to show or edit.
  if (row < 0) return;
  Refresh();
  m_list->setFocus();
  // The row's tree item is looked up after Refresh(), which brings the new line on screen. Editing
  // then starts at once in its item column.
  m_list->setCurrentItem(m_list->topLevelItem(row));
  m_list->editItem(m_list->topLevelItem(row), kMenuItem);
}

void CRecipeDlg::OnDeleteIngredient() {
  ReadFields();
  if (!m_model->OnDeleteIngredient(m_list->SelectedRow())) {
    QApplication::beep();
    return;
  }
  Refresh();
}

void CRecipeDlg::OnItemInfo() {
  if (!m_model->OnItemInfo(m_list->SelectedRow())) QApplication::beep();
}

void CRecipeDlg::OnChart() {
  CConvertionInfoDlg chart(this);
  chart.exec();
}

void CRecipeDlg::OnSave() {
  ReadFields();
  m_model->OnSaveButton();
  ShowFields();
}

void CRecipeDlg::OnNewRecipe() {
  ReadFields();
  m_model->OnNewRecipe();
  Refresh();
}

void CRecipeDlg::OnNewCustomer() {
  ReadFields();
  m_model->OnNewCustomer();
  Refresh();
}

void CRecipeDlg::OnCopyTo() {
  ReadFields();
  m_model->OnCopyTo();
  ShowFields();
}

void CRecipeDlg::PrintWith(CPrintJobUi& ui) {
  ReadFields();
  RecipePrintTexts texts;
  // False means the user did not want to save a changed recipe, and nothing is printed.
  if (!m_model->PreparePrint(texts)) return;
  CListCtrlPrint job(ui);
  ListPrintSettings& s = job.Settings();
  // The job prints from the live list control, so the window and its rows must stay in place until
  // Print() returns.
  s.List = m_list;
  s.CustomerText = texts.customer;
  s.RecipeText = texts.name;
  s.CategoryText = C(m_category->currentText());
  s.CostText = texts.costBlock;
  s.FooterText = texts.notes;
  s.PageFormat = texts.pageFormat;
  static_cast<void>(job.Print());
  ShowFields();
}

void CRecipeDlg::OnPrint() {
  // The interface lives for this one job. Its destructor closes a status window that is still
  // open.
  CQtPrintJobUi ui(this);
  PrintWith(ui);
}

void CRecipeDlg::OnExport() {
  ReadFields();
  m_model->ExportRecipe();
  ShowFields();
}

void CRecipeDlg::OnQuit() {
  ReadFields();
  // The base class is called by name because this class's own reject() leads back here and would
  // recurse without end. When the model refuses, after a Cancel or a failed save, the editor stays
  // open.
  if (m_model->OnQuit())
    QDialog::reject();
  else
    Refresh();
}

// Escape arrives here as well, so it asks about unsaved changes just as Quit does.
void CRecipeDlg::reject() { OnQuit(); }

void CRecipeDlg::closeEvent(QCloseEvent* event) {
  // Accepting the event would close the window even if the user answers Cancel. OnQuit() hides it
  // instead once the model agrees.
  event->ignore();
  OnQuit();
}

void CRecipeDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* about = menu.addAction(QStringLiteral("&About Recipe..."));
  if (menu.exec(event->globalPos()) == about) {
    CAboutDlg box("RECIPE", this);
    box.exec();
  }
}
