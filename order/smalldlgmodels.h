// The small order dialogs without their windows: a line's comment, a guide
// line whose unit is gone, the mail that goes with the next transmission,
// and the customers' open orders at the host.
#pragma once

#include <vector>

#include "cstring.h"
#include "msgbox.h"

class CItem;
class CLineItem;

// Dialog answers beside IDOK (1) and IDCANCEL (2).
constexpr int kIdDeleteFromGuide = 465;

class CLineCommentsModel {
 public:
  static constexpr int kMaxComment = 60;
  CLineCommentsModel(const CString& comment, int kind) : m_comment(comment.Left(kMaxComment)), m_kind(kind) {}
  CString Comment() const { return m_comment; }
  int Kind() const { return m_kind; }
  // Longer texts are refused: false and nothing changes.
  bool SetComment(const CString& text);
  // The radio buttons: 0 "All Documents", 2 "Invoice Only", 3 "Pick Document
  // Only"; any other kind checks none.
  void SetKind(int kind) { m_kind = kind; }

 private:
  CString m_comment;
  int m_kind;
};

class CInvItemModel {
 public:
  // The line is changed in place on OK; the item gives the unit codes.
  CInvItemModel(CLineItem& line, const CItem& item);
  // Item number, line feed, unit, line feed, description.
  CString InfoText() const;
  CString UnitCode(int button) const { return m_units[button]; }
  CString NewUnit() const { return m_newUnit; }
  // A unit button: false (beep) for an empty code.
  bool ChooseUnit(int button);
  // The answers: 0 the dialog stays; else IDOK, kIdDeleteFromGuide, IDCANCEL.
  int DeleteFromGuide();
  int Ok();
  int Skip() { return msgbox::IdCancel; }

 private:
  CLineItem& m_line;
  CString m_units[3];
  CString m_newUnit;
  int m_unitNumber = -1;
};

class CMailSelModel {
 public:
  struct Entry {
    CString text;  // address, tab, date, tab, time, tab, subject
    CString id;
  };
  // Reads MAIL.DB; read receipts waiting go into the result at once.
  CMailSelModel();
  const std::vector<Entry>& Entries() const { return m_entries; }
  // 0 when the dialog opens; IDCANCEL when nothing is listed (after the
  // message).
  int Start();
  // The entry selected at start: the only one, else -1.
  int InitialSelection() const { return m_entries.size() == 1 ? 0 : -1; }
  int XmitAll();
  // The selected entries in list order; 0 (stays) when none.
  int XmitSelected(const std::vector<int>& selected);
  int XmitNone() { return msgbox::IdCancel; }
  // Read whatever the answer: the receipts are always in it.
  const std::vector<CString>& Result() const { return m_result; }

 private:
  std::vector<Entry> m_entries;
  std::vector<CString> m_result;
};

class COpenOrderListModel {
 public:
  struct Row {
    CString order, customer, name, shipDate, total;
    int number;
  };
  // HORDER.DB's orders with status 'O'.
  COpenOrderListModel();
  const std::vector<Row>& Rows() const { return m_rows; }
  // "View Order": 0 (nothing happens) without a row, else IDOK.
  int ViewOrder(int row);
  int OrderNumber() const { return m_order; }

 private:
  std::vector<Row> m_rows;
  int m_order = -1;
};

// "123456-78": the first six characters of a host order reference, a dash
// and the next two.
CString HostOrderText(const CString& reference);
