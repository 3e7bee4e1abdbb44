// Two edit controls of the recipe editor: the category box that completes
// what is typed from its entries, and the amount box with a fixed number
// of decimals and the locale's separators. Their rules are CComboCompletion's
// and CFloatEditModel's.
#pragma once

#include <QComboBox>
#include <QLineEdit>

#include "editrules.h"
#include "floatedit.h"

class CComboBoxAuto : public QComboBox {
  Q_OBJECT
 public:
  explicit CComboBoxAuto(QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void OnEdited(const QString& text);

  CComboCompletion m_completion;
};

class CFloatEdit : public QLineEdit {
  Q_OBJECT
 public:
  // The separators are the system locale's.
  explicit CFloatEdit(QWidget* parent = nullptr);

  void SetValue(double value);
  void SetDecimals(int count);
  double GetValue() const { return m_model.GetValue(); }
  const CFloatEditModel& Model() const { return m_model; }

 signals:
  // The user changed the amount.
  void valueEdited(double value);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Show();

  CFloatEditModel m_model;
};
