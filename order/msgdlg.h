// The window of the main system's messages: a list of every line received
// during the run and OK, which closes the window but keeps the messages.
#pragma once

#include "msgmodel.h"
#include "popupdlg.h"

class QListWidget;

class CMsgDlg : public CPopupDlg {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplateId = 209;

  explicit CMsgDlg(QWidget* parent = nullptr);

  void AddMessage(const CString& text);
  void SetMessages(const CString& text);

  const CMsgModel& Model() const { return m_model; }
  QListWidget* List() const { return m_list; }

 protected:
  bool OnInitDialog() override;
  void accept() override { Close(); }

 private:
  void Refresh();

  CMsgModel m_model;
  QListWidget* m_list;
};
