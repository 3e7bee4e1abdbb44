// Mail's windows: the main window (a multiple-document frame with its
// toolbar, status bar, menus and keys), the In/Out Box (two owner-drawn
// lists of message lines) and the message window (its form, the subject
// and text edits, the recipients and printing). Every rule is in the
// application object, the documents and the models; these only show them.
#pragma once

#include <QListWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <memory>

#include "boxdoc.h"
#include "maildoc.h"
#include "mailprint.h"
#include "reportprint.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QAction;

namespace mail {
class CMailApp;
}

// Draws a message line's fields at their columns, without the sort key.
class CMailMsgDelegate : public QStyledItemDelegate {
 public:
  // columns: where the four fields and the rest start, in pixels from the
  // list's left edge (under the form's column headings).
  CMailMsgDelegate(std::vector<int> columns, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  std::vector<int> m_columns;
};

// A list of message lines; each item keeps its message's position in the
// box (Qt::UserRole).
class CMailMsgListBox : public QListWidget {
  Q_OBJECT

 public:
  CMailMsgListBox(std::vector<int> columns, QWidget* parent);
  void Fill(const std::vector<CString>& lines);
  // The selected line's box position, or -1.
  int SelectedIndex() const;

 signals:
  void focusEntered();

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

// The In/Out Box form.
class CBoxView : public QWidget {
  Q_OBJECT

 public:
  CBoxView(mail::CMailApp& app, QWidget* parent = nullptr);
  ~CBoxView() override;

  void FillLists();
  void ViewMessage();
  void DeleteMessage();
  // The View command's state: the active list has lines.
  bool CanView() const { return m_model.ActiveHasLines(); }

  CMailMsgListBox* InList() const { return m_in; }
  CMailMsgListBox* OutList() const { return m_out; }
  QPushButton* ViewButton() const { return m_view; }
  mail::CInOutBoxDoc& Doc() { return m_doc; }

 signals:
  void newMessage();

 private:
  mail::CMailApp& m_app;
  mail::CInOutBoxDoc m_doc;
  mail::CBoxViewModel m_model{m_doc};
  int m_registration = 0;
  CMailMsgListBox* m_in;
  CMailMsgListBox* m_out;
  QPushButton* m_view;
};

// The text edit: at most 70 typed characters a line; read-only beeps.
class CMailEdit : public QPlainTextEdit {
 public:
  explicit CMailEdit(QWidget* parent = nullptr);
  void SetText(const CString& text);
  CString GetText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The subject edit: its character limit; read-only beeps.
class CScrolledEdit : public QLineEdit {
 public:
  explicit CScrolledEdit(QWidget* parent = nullptr);
  void SetLimit(int count);
  void SetText(const CString& text);
  CString GetText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int m_limit = 30;
};

// The message window's form over a document (several views may share one).
class CMailView : public QWidget {
  Q_OBJECT

 public:
  CMailView(mail::CMailApp& app, std::shared_ptr<mail::CMailDoc> doc, QWidget* parent = nullptr);
  ~CMailView() override;

  void ShowMessage();
  void SelectDestinations();
  void Save();
  // Print (or preview) through the report runner; the pages printed.
  int Print(const ReportPrintOptions& options);

  std::shared_ptr<mail::CMailDoc> Doc() const { return m_doc; }
  QLabel* IdLabel() const { return m_idLabel; }
  QLabel* SenderLabel() const { return m_senderLabel; }
  CMailEdit* TextEdit() const { return m_text; }
  CScrolledEdit* SubjectEdit() const { return m_subject; }
  QListWidget* RecipientList() const { return m_recipients; }
  QPushButton* SelectDestButton() const { return m_selectDest; }

 signals:
  void idChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnUpdate(const void* sender, int hint);
  void FillRecipients();

  mail::CMailApp& m_app;
  std::shared_ptr<mail::CMailDoc> m_doc;
  int m_listener = 0;
  bool m_initialised = false;
  bool m_showing = false;
  QLabel* m_idLabel;
  QLabel* m_senderLabel;
  QListWidget* m_recipients;
  QPushButton* m_selectDest;
  CScrolledEdit* m_subject;
  CMailEdit* m_text;
  mail::CMailPrintJob m_job;
};

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Mail Windows Application";

  explicit CMainFrame(mail::CMailApp& app, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // The In/Out Box command: a box window when none is open.
  void OpenInOutBox();
  // A new, empty message window.
  CMailView* NewMessage();
  // A window on the message with that ID (a second one when it is open).
  CMailView* OpenMessage(const CString& id);
  // The New Window command: a second view of the active message.
  CMailView* NewWindow();

  QMdiArea* Area() const { return m_area; }
  CBoxView* FirstBoxView() const;
  CMailView* ActiveMailView() const;
  QAction* Action(const char* name) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QMdiSubWindow* AddChild(QWidget* view, const QString& title, bool fixed);
  void UpdateCommands();
  void BuildMenus();

  mail::CMailApp& m_app;
  QMdiArea* m_area;
  int m_untitled = 0;
  std::vector<QAction*> m_childActions;
};
