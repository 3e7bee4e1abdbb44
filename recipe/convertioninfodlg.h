// The conversion chart: liquid and dry kitchen measures in two read-only
// lists, their rows in bands. Its content is CConvertionInfoModel's.
#pragma once

#include <QDialog>

#include "mylistctrl.h"

class CConvertionInfoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CConvertionInfoDlg(QWidget* parent = nullptr);

  CMyListCtrl& LiquidList() { return *m_liquid; }
  CMyListCtrl& DryList() { return *m_dry; }

 private:
  CMyListCtrl* m_liquid;
  CMyListCtrl* m_dry;
};
