// The review of the host's confirmations, without its windows: the
// selection of a confirmation from the list ("Confirmation Selection"), the
// review of one confirmation order by order ("Review Confirmation") with
// its two-line rows and their red cells, and the Review Confirmations
// command that runs them until the selection is cancelled.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "confmatch.h"
#include "confrecords.h"
#include "cstring.h"
#include "customer.h"

class CConfSelModel {
 public:
  // The control ids of the dialog's layout; the results of the dialog.
  enum ControlId {
    kIdReview = 1,  // "Review Orders..." (OK)
    kIdCancel = 2,
    kIdDelete = 465,
    kIdView = 520,
    kIdList = 641,
  };
  // An event that leaves the dialog open and beeps.
  static constexpr int kStay = 0;

  struct Column {
    const char* Heading;
    int Width;  // pixels
    int Align;  // -1 left, 0 centre, 1 right
  };
  static const std::vector<Column>& Columns();

  struct Row {
    CString Number, Status, Date, RemoteName, LocalPath;
  };

  // Reads CONFS\CONF.HDR and the date of each confirmation.
  CConfSelModel();

  CString Caption() const { return "Confirmation Selection"; }
  const std::vector<Row>& Rows() const { return m_rows; }
  // The row selected when the dialog opens: the first; -1 for none.
  int InitialRow() const { return m_rows.empty() ? -1 : 0; }

  // The buttons, for the selected row (-1 none): the dialog's result, or
  // kStay (beep).
  int OnReview(int row);
  int OnView(int row);
  int OnDelete(int row);

  // The chosen confirmation, once a button ended the dialog.
  const CString& LocalPath() const { return m_localPath; }
  const CString& RemoteName() const { return m_remoteName; }

 private:
  std::vector<Row> m_rows;
  CString m_localPath, m_remoteName;
};

class CRevConfModel {
 public:
  // The control ids of the dialog's layout.
  enum ControlId {
    kIdClose = 2,
    kIdLines = 514,
    kIdMessages = 515,
    kIdOrderText = 516,
    kIdNext = 517,
    kIdPrevious = 518,
    kIdFileText = 519,
    kIdView = 520,
    kIdDateText = 521,
    kIdCountText = 522,
    kIdShipText = 523,
    kIdVersionText = 524,
  };

  // One text cell of a row: its width in average character widths, its
  // alignment (-1 left, 0 centre, 1 right) and whether it is drawn red.
  struct Cell {
    CString Text;
    int Width;
    int Align;
    bool Red;
  };
  struct RowCells {
    std::vector<Cell> First;
    // The second line starts under the first line's cell of this position
    // (the host quantity).
    int SecondStart = 5;
    std::vector<Cell> Second;
  };
  // The pixels after each cell.
  static constexpr int kCellGap = 5;

  // Reads the confirmation whole (XML when the remote name ends in ".XML"),
  // holds it against the laptop's orders and shows its first order. A file
  // that cannot be read whole is reported; nothing is shown or marked.
  CRevConfModel(const CString& localPath, const CString& remoteName);

  CString Caption() const { return "Review Confirmation"; }
  // Whether the file was read whole (only then is the confirmation marked
  // reviewed afterwards).
  bool ReadWhole() const { return m_readWhole; }
  const CConfirmation& Confirmation() const { return m_conf; }
  const MatchOutcome& Outcome() const { return m_outcome; }
  const CString& LocalPath() const { return m_localPath; }

  // Shows the order at that position of the order list; false (beep) when
  // there is none.
  bool ShowOrder(int index);
  int ShownOrder() const { return m_shown; }
  // "Next Order >>" and "<< Previous Order ": false (beep) at either end.
  bool OnNextOrder() { return ShowOrder(m_shown + 1); }
  bool OnPreviousOrder() { return m_shown > 0 && ShowOrder(m_shown - 1); }

  CString OrderText() const { return m_orderText; }  // order number, line feed, customer
  CString ShipText() const { return m_shipText; }    // ship date, line feed, name
  CString FileText() const { return m_conf.FileText; }
  CString DateText() const { return m_conf.DateText; }
  CString VersionText() const { return m_conf.VersionText; }
  CString CountText() const { return m_conf.CountText; }
  const std::vector<CString>& Messages() const { return m_messages; }

  // The rows of the shown order.
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  // The row's line, completed the first time it is asked for; false when
  // the shown order has no such row.
  bool GetReviewLine(int row, CConfInfo& out);
  // "%3.1d\t%s\t%s" of line number, item and unit (not drawn).
  CString RowText(int row) const;
  // The two lines of a row, with the differences between host and laptop
  // in red.
  RowCells Cells(int row);
  static RowCells CellsFor(const CConfInfo& line);
  // The headings above the rows, in the rows' cells.
  static RowCells HeadingCells();

  // Prices compare in whole cents.
  static int Cents(float price) { return static_cast<int>(price * 100.0f + 0.5f); }

 private:
  CString m_localPath;
  CConfirmation m_conf;
  MatchOutcome m_outcome;
  bool m_readWhole = false;
  int m_shown = -1;
  CCustomer m_customer;
  CString m_orderText, m_shipText;
  std::vector<CString> m_messages;
  std::vector<size_t> m_rows;  // positions in the line list
  std::unique_ptr<CCustomerDB> m_customers;
  bool m_customersOpen = false;
  std::unique_ptr<CReviewLineLookup> m_lookup;
};

// What the Review Confirmations command shows, as the dialogs library (or a
// test) gives it.
struct ConfReviewUi {
  // The selection dialog over the model: its result.
  std::function<int(CConfSelModel& model)> select;
  // The review of one confirmation: whether it was read whole.
  std::function<bool(const CString& localPath, const CString& remoteName)> review;
  // The file viewer on a confirmation's file.
  std::function<void(const CString& localPath)> view;
};

// The Review Confirmations command: the housekeeping of the list, then the
// selection until it is cancelled; a confirmation reviewed is marked so, a
// deleted one loses its file and its entry.
void ReviewConfirmations(const ConfReviewUi& ui);
