// The price book's small dialogs: the find box ("Find:", Search and
// Cancel), the question which program takes an item ("Add To?"), and the
// search progress window ("Searching ..."). Thin views: the question's
// rules are pricebook::AskAddTo and AfterAnswer, the progress window's
// CSearchProgressModel.
#pragma once

#include <QDialog>

#include "cstring.h"
#include "handoff.h"
#include "progressmodel.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QProgressBar;

class CItemNameDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CItemNameDlg(QWidget* parent = nullptr);
  // The text typed (after Search).
  CString Text() const;
  QLineEdit* Edit() const { return m_edit; }

 private:
  QLineEdit* m_edit;
};

class CItemAddSell : public QDialog {
  Q_OBJECT
 public:
  enum ControlId { kIdPrompt = 1012, kIdOrder = 1016, kIdPickup = 1017, kIdInventory = 1018 };

  CItemAddSell(const pricebook::AddToQuestion& question, QWidget* parent = nullptr);
  // 0 Order, 1 Pickup, 2 Inventory after OK; -1 after Cancel.
  int Choice() const { return m_choice; }

  // Runs the question modally; the choice or -1.
  static int Ask(const pricebook::AddToQuestion& question, QWidget* parent);

 protected:
  void accept() override;
  void reject() override;

 private:
  QButtonGroup* m_group;
  int m_choice = -1;
};

class CSearchProgress : public QDialog {
  Q_OBJECT
 public:
  enum ControlId { kIdMessage = 1277, kIdBar = 1010 };

  // parent: the window the progress shows over.
  CSearchProgress(pricebook::CSearchProgressModel& model, QWidget* parent);
  ~CSearchProgress() override;

 protected:
  // The fill ends the window.
  void reject() override {}

 private:
  void Follow();

  pricebook::CSearchProgressModel& m_model;
  QLabel* m_message;
  QProgressBar* m_bar;
};
