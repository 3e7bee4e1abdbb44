// The windows of the recipe selection and the item selection, each a thin
// view over its model (selectmodels.h).
#pragma once

#include <QDialog>

#include "menulistmodel.h"
#include "mylistctrl.h"
#include "selectmodels.h"

class QPushButton;
class QLineEdit;

// "Select Recipe to Edit": OK leaves the chosen key in ChosenKey(); Cancel
// is "Create New Recipe".
class CRecipeSelect : public QDialog {
  Q_OBJECT
 public:
  explicit CRecipeSelect(const CString& customer, QWidget* parent = nullptr);
  const CString& ChosenKey() const { return m_model.ChosenKey(); }
  CRecipeSelectModel& Model() { return m_model; }
  CMyListCtrl* List() const { return m_list; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Show();
  void Edit();

  CRecipeSelectModel m_model;
  CMyListCtrl* m_list;
  CChangeNotice::Connection m_shown;
};

// The list of the lists' reorder hook, for the recipe selection.
class CRecipeSelectList : public CMyListCtrl {
  Q_OBJECT
 public:
  CRecipeSelectList(CRecipeSelectModel& model, QWidget* parent) : CMyListCtrl(parent), m_model(model) {}
  void RowsReordered(const std::vector<int>& order) override { m_model.RowsReordered(order); }

 private:
  CRecipeSelectModel& m_model;
};

// The items a search found: "Select Item" takes the selected one; closing
// the window keeps the typed text as a custom ingredient.
class CItemSelectionDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CItemSelectionDlg(QWidget* parent = nullptr);
  // Before exec(): the results and the prompt.
  void AddItem(const CString& item, const CString& units, const CString& description) {
    m_model.AddItem(item, units, description);
  }
  void SetPrompt(const CString& prompt) { m_model.SetPrompt(prompt); }
  int exec() override;

  const CString& ChosenItem() const { return m_model.ChosenItem(); }
  const CString& ChosenUnit() const { return m_model.ChosenUnit(); }
  CItemSelectionModel& Model() { return m_model; }
  CMyListCtrl* List() const { return m_list; }

 private:
  void Fill();
  void Show();
  void Select();

  CItemSelectionModel m_model;
  CMyListCtrl* m_list;
  QLineEdit* m_prompt;
  CChangeNotice::Connection m_shown;
};

// Points the list's item selection at the window, over `parent`.
void UseQtItemSelection(MenuListPorts& ports, QWidget* parent);
