// The phone keypad dialog ("Phone Number Entry"): a thin Qt view over
// CPhoneKeypadModel. After Accepted the caller reads Number().
#pragma once

#include <QDialog>
#include <QPushButton>
#include <map>

#include "phonemodel.h"

class QLabel;
class QLineEdit;

// A telephone key drawn as a raised key with two lines of caption.
class CPhoneKeyButton : public QPushButton {
  Q_OBJECT
 public:
  CPhoneKeyButton(const QString& caption, QWidget* parent);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class CPhoneDlg : public QDialog {
  Q_OBJECT
 public:
  // Each control's object name is "id<number>" after its control id
  // (CPhoneKeypadModel::ControlId).
  CPhoneDlg(const CString& number, const CString& prompt, QWidget* parent);

  const CPhoneKeypadModel& Model() const { return m_model; }
  const CString& Number() const { return m_model.Number(); }
  QWidget* Control(int id) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Press(int id);

  CPhoneKeypadModel m_model;
  QLabel* m_prompt = nullptr;
  QLineEdit* m_number = nullptr;
  std::map<int, QWidget*> m_controls;
};
