// The recipe editor's window: a thin view over CRecipeEditorModel. It shows
// the customer, the recipe's fields, the ingredient list and the cost
// summary, and forwards each button and each field left to the model.
#pragma once

#include <QDialog>
#include <memory>

#include "recipeeditor.h"

class CComboBoxAuto;
class CFloatEdit;
class CMenuListCtrl;
class CPrintJobUi;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CRecipeDlg : public QDialog {
  Q_OBJECT
 public:
  // ports: the customer selection and item information of the program; the
  // window adds its recipe selection, item selection and export file dialog.
  CRecipeDlg(const CString& commandLine, RecipeEditorPorts ports, QWidget* parent = nullptr);
  ~CRecipeDlg() override;

  // Loads customer and recipe; false when the editor ends at once.
  bool Start();
  int exec() override;

  CRecipeEditorModel& Model() { return *m_model; }
  CMenuListCtrl* List() const { return m_list; }
  // Print through the given printer interface (the button uses the Qt one).
  void PrintWith(CPrintJobUi& ui);

 protected:
  void reject() override;
  void accept() override {}
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowFields();
  void ReadFields();
  void Refresh();
  QPushButton* AddButton(const char* text, void (CRecipeDlg::*slot)());
  void OnAddIngredient();
  void OnDeleteIngredient();
  void OnItemInfo();
  void OnChart();
  void OnSave();
  void OnNewRecipe();
  void OnNewCustomer();
  void OnCopyTo();
  void OnPrint();
  void OnExport();
  void OnQuit();

  CMenuListCtrl* m_list = nullptr;
  std::unique_ptr<CRecipeEditorModel> m_model;
  QLabel* m_customer;
  QLineEdit* m_name;
  QLineEdit* m_recipeId;
  CComboBoxAuto* m_category;
  CFloatEdit* m_sellPrice;
  CFloatEdit* m_desired;
  QLabel* m_cost;
  QLabel* m_profit;
  QLabel* m_foodCost;
  QLabel* m_suggested;
  QPlainTextEdit* m_notes;
  std::vector<QPushButton*> m_customerButtons;
  bool m_showing = false;
};
