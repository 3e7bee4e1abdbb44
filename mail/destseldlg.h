// The recipient dialog "E-Mail Destination Selection": two lists sorted by
// name (the recipients not chosen, the chosen) and the buttons that move
// an entry between them, over CDestinationSelectionModel.
#pragma once

#include <QDialog>

#include "destsel.h"

class QListWidget;
class QPushButton;

class CDestinationSelectionDlg : public QDialog {
  Q_OBJECT

 public:
  CDestinationSelectionDlg(mail::CDestinationSelectionModel& model, QWidget* parent = nullptr);

  QListWidget* AvailableList() const { return m_available; }
  QListWidget* ChosenList() const { return m_chosen; }

  void accept() override;

 private:
  void Show();

  mail::CDestinationSelectionModel& m_model;
  QListWidget* m_available;
  QListWidget* m_chosen;
  QPushButton* m_add;
  QPushButton* m_remove;
  bool m_showing = false;
};

// The dialog as the application runs it; true on OK.
bool RunDestinationSelection(mail::CDestinationSelectionModel& model, QWidget* parent);
