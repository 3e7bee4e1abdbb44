/*
 * Shows the two recipient lists and passes each user action to the selection model, then redraws
 * everything from the model. The widgets hold no state of their own: Show refills both lists,
 * their selections and the button states after every change. Refilling raises the same row signals
 * as a user's click, so a flag silences the handlers meanwhile. The model must outlive the dialog,
 * which keeps a reference to it.
 */
#include "destseldlg.h"

#include <QListWidget>
#include <QPushButton>

#include "dlu.h"
#include "placement.h"

CDestinationSelectionDlg::CDestinationSelectionDlg(mail::CDestinationSelectionModel& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
  setWindowTitle("E-Mail Destination Selection");
  // Wider than the names of 30 characters need in the suite's font.
  setFixedSize(Dlu(0, 0, 306, 140).size());
  m_available = new QListWidget(this);
  m_available->setObjectName("id1016");
  m_available->setGeometry(Dlu(7, 14, 110, 92));
  m_chosen = new QListWidget(this);
  m_chosen->setObjectName("id1017");
  m_chosen->setGeometry(Dlu(189, 14, 110, 92));
  m_add = new QPushButton("ADD >>>", this);
  m_add->setObjectName("id1018");
  m_add->setGeometry(Dlu(123, 35, 60, 16));
  m_remove = new QPushButton("<<< REMOVE", this);
  m_remove->setObjectName("id1020");
  m_remove->setGeometry(Dlu(123, 65, 60, 16));
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("idOK");
  ok->setDefault(true);
  ok->setGeometry(Dlu(96, 119, 50, 14));
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("idCancel");
  cancel->setGeometry(Dlu(162, 119, 50, 14));

  connect(m_available, &QListWidget::currentRowChanged, this, [this](int row) {
    // Without the m_showing test, the clear and setCurrentRow calls in Show would come back here,
    // change the model and start Show again. A negative row means the list has no current item,
    // which is no choice by the user.
    if (m_showing || row < 0) return;
    m_model.SelectAvailable(row);
    Show();
  });
  connect(m_chosen, &QListWidget::currentRowChanged, this, [this](int row) {
    if (m_showing || row < 0) return;
    m_model.SelectChosen(row);
    Show();
  });
  auto add = [this] {
    m_model.Add();
    Show();
  };
  auto remove = [this] {
    m_model.Remove();
    Show();
  };
  connect(m_add, &QPushButton::clicked, this, add);
  connect(m_remove, &QPushButton::clicked, this, remove);
  // The clicked item is not passed on: the double click moves whatever entry the model has
  // selected, as the button does.
  connect(m_available, &QListWidget::itemDoubleClicked, this, add);
  connect(m_chosen, &QListWidget::itemDoubleClicked, this, remove);
  // accept is virtual, so this connection reaches the override below, which has the model build
  // its text before the dialog closes.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  Show();
  qdialogs::CentreOverOwner(*this);
}

void CDestinationSelectionDlg::Show() {
  m_showing = true;
  auto fill = [](QListWidget* list, const std::vector<mail::CDestinationSelectionModel::Entry>& entries, int sel) {
    list->clear();
    // Names come from the host: plain text in a list item.
    for (const auto& e : entries) list->addItem(e.name.ToQString());
    list->setCurrentRow(sel);
    if (sel < 0) list->clearSelection();
  };
  fill(m_available, m_model.Available(), m_model.AvailableSelection());
  fill(m_chosen, m_model.Chosen(), m_model.ChosenSelection());
  m_add->setEnabled(m_model.AddEnabled());
  m_remove->setEnabled(m_model.RemoveEnabled());
  m_showing = false;
}

void CDestinationSelectionDlg::accept() {
  m_model.Ok();
  QDialog::accept();
}

bool RunDestinationSelection(mail::CDestinationSelectionModel& model, QWidget* parent) {
  CDestinationSelectionDlg dlg(model, parent);
  return dlg.exec() == QDialog::Accepted;
}
