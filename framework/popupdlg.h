// The framework's popups: CPopupDlg, a modeless dialog made on first use and
// brought forward on later use, optionally centred on its parent, that
// remembers a Cancel; CInfoDlg, a one-line status window that a long piece
// of work shows while it runs; and the program's About box.
#pragma once

#include <QDialog>

#include "cstring.h"
#include "popupmodel.h"

class QLabel;

namespace framework {

// Moves a dialog so that it is centred over its parent's window, else over
// the program's main window, else over the screen, never past the screen's
// edges (qdialogs::CentreOverOwner, placement.h).
void CentreOverOwner(QWidget* dialog);

// Another start of the program asked this one to come forward: its modal
// window when one is up, else the window given (restored when minimised).
void BringForward(QWidget* window);

}  // namespace framework

class CPopupDlg : public QDialog {
  Q_OBJECT

 public:
  // templateId names the derived dialog (the host-message window, the update
  // progress); the base shows no controls of its own.
  CPopupDlg(unsigned templateId, bool centreOnParent, QWidget* parent = nullptr);

  // Clears the cancelled flag; brings an existing window forward (focus
  // only), or makes and shows it over the parent. Answers the window.
  virtual QWidget* Show(QWidget* parent);
  // Destroys the window when there is one; the next Show makes it afresh.
  void Close();

  bool IsCreated() const { return m_model.Created(); }
  // Whether the user ended it with Cancel (Escape) since it was last shown:
  // owners poll this to stop their work.
  bool IsCancelled() const { return m_model.Cancelled(); }
  unsigned TemplateId() const { return m_template; }

 protected:
  // Runs each time the window is made: centres it when asked to. Derived
  // popups fill their controls here.
  virtual bool OnInitDialog();
  void reject() override;

 private:
  CPopupDlg* CentreOn(QWidget* parent);

  framework::CPopupModel m_model;
  unsigned m_template;
};

class CInfoDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplateId = 1109;

  explicit CInfoDlg(QWidget* parent = nullptr);

  // The line shown; painted at once when the window is up, since the work
  // that follows keeps the event loop busy.
  virtual void SetMessage(const char* text);
  virtual QWidget* Show(QWidget* parent);
  virtual void Close();

  bool IsCreated() const { return m_created; }
  QString Message() const;

 protected:
  // Centres the window on its parent, else on the main window, else on the
  // screen.
  virtual bool OnInitDialog();
  // A status window is not dismissed by Escape: the work ends it.
  void reject() override {}

 private:
  bool m_created = false;
  QLabel* m_text;
};

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplateId = 1110;

  // programName: "ORDER".
  explicit CAboutDlg(const CString& programName, QWidget* parent = nullptr);
  explicit CAboutDlg(const framework::CAboutModel& model, QWidget* parent = nullptr);

  const CString& Text() const { return m_text; }

 private:
  CString m_text;
};
