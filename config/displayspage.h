// The display layout page: a thin view over CConfigDisplaysModel. Its
// controls show the model's state and forward each event to it.
#pragma once

#include "configdlg.h"
#include "displaysmodel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

class CConfigDisplays : public CConfigPage {
 public:
  // The control ids of the page's layout.
  enum ControlId {
    kIdDisplayCombo = 313,
    kIdFieldList = 317,
    kIdLabelEdit = 320,
    kIdLeft = 323,
    kIdCenter = 324,
    kIdRight = 325,
    kIdDisplayed = 329,
    kIdNewLine = 330,
    kIdFieldName = 333,
    kIdSequence = 556,
    kIdWidth = 557,
    kIdRestore = 1009,
  };

  // display: the display to select first (-1: none, display 0).
  explicit CConfigDisplays(int display, CConfigDisplaysModel::Ports ports = CConfigDisplaysModel::Ports::Default(),
                           QWidget* parent = nullptr);

  QString Title() const override { return QStringLiteral("Display Parameters"); }
  bool IsModified() const override { return m_model.IsModified(); }
  bool OnApply() override;

  const CConfigDisplaysModel& Model() const { return m_model; }

 protected:
  void OnFirstShow() override;

 private:
  void CreateControls();
  // Refills the list's rows and shows the selected entry.
  void ShowAll();
  void ShowEntry();
  // The label and sequence typed but not yet taken.
  void TakePendingEdits();

  CConfigDisplaysModel m_model;
  int m_requestedDisplay;
  bool m_updating = false;

  QComboBox* m_displays = nullptr;
  QTreeWidget* m_list = nullptr;
  QLabel* m_fieldName = nullptr;
  QCheckBox* m_displayed = nullptr;
  QSpinBox* m_width = nullptr;
  QSpinBox* m_sequence = nullptr;
  QRadioButton* m_left = nullptr;
  QRadioButton* m_center = nullptr;
  QRadioButton* m_right = nullptr;
  QCheckBox* m_newLine = nullptr;
  QLineEdit* m_label = nullptr;
};
