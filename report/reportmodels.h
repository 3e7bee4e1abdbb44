// The models of the library's dialogs: every rule of the report selection,
// the title and options, the customer selection and the payment date
// range, with no window. The Qt views (reportdlgs.h) show them.
#pragma once

#include <functional>
#include <vector>

#include "changenotice.h"
#include "clock.h"
#include "cstring.h"

class CCustomer;

// Dialog results as the views end with them.
enum ReportDialogResult : int { kDialogOk = 1, kDialogCancel = 2, kDialogExport = 3 };

// "Select Report": the reports the caller may print, alphabetically.
class CRptSelModel {
 public:
  struct Entry {
    CString Name;
    int Code;
  };
  explicit CRptSelModel(bool orderOpen);

  const std::vector<Entry>& Entries() const { return m_entries; }
  void Select(int index) { m_selected = index; }
  int Selected() const { return m_selected; }
  // OK: true with Code() set, or false after telling the user to choose
  // (the dialog stays open).
  bool Ok();
  int Code() const { return m_code; }

 private:
  std::vector<Entry> m_entries;
  int m_selected = -1;
  int m_code = 0;
};

// "Current Order Report": the report's title and its four options.
class CRptTitleModel {
 public:
  CRptTitleModel(const CString& title, int costLevel) : Title(title), m_costLevel(costLevel) {}

  // In the order pack sizes, letterhead, margins (kept only when margins
  // are allowed), alternate description.
  void SetOptions(bool packSizes, bool letterhead, bool margins, bool altDescription);
  void SetMarginsAllowed(bool allowed) { m_marginsAllowed = allowed; }
  bool MarginsAllowed() const { return m_marginsAllowed; }
  // Whether "Display Margins" is shown and enabled.
  bool MarginsShown() const { return m_costLevel > 0 && m_marginsAllowed; }

  CString Title;
  bool PackSizes = false;
  bool Letterhead = false;
  bool Margins = false;
  bool AltDescription = false;

 private:
  int m_costLevel;
  bool m_marginsAllowed = true;
};

// What the guide selection (reorder mode) answers: the dialog's end and,
// on a guide or history entry, its key, kind and sort order.
struct GuideChoice {
  enum End { Cancelled, Print, Export } How = Cancelled;
  bool NoGuideEntry = false;  // the "No Order Guide" entry was chosen
  bool ListWasEmpty = false;  // the guide list had no entry and closed at once
  CString Key;
  int Kind = 0;
  int SortOrder = 0;
};

// "Order Guide Selection": the customer's and its chain's local and host
// guides, its history in four orders, and "No Order Guide".
class CGuideSelModel {
 public:
  struct Entry {
    CString Text;  // type, tab, description, tab, guide number (or history sort)
    int Kind;      // 3 local guide, 2 host guide, 1 history, 0 no guide
  };
  CGuideSelModel(const CString& customer, const CString& chain) : m_customer(customer), m_chain(chain) {}

  // Fills the list from LGDEHDR.DB, GDEHDR.DB and VELOCITY.DB; with any
  // entry, "No Order Guide" ends it. An empty list closes the dialog at once.
  void Load();
  const std::vector<Entry>& Entries() const { return m_entries; }
  int EntryCount() const { return m_count; }

  void Select(int index) { m_selected = index; }
  int Selected() const { return m_selected; }
  // "Print Guide" (exportGuide false) or "Export Guide": kDialogOk or
  // kDialogExport with the key, kind and sort order set, or 0 to keep the
  // dialog open after telling the user to choose.
  int Choose(bool exportGuide);
  // What the customer dialog is told of the dialog's end.
  GuideChoice Answer(int result) const;

  CString Key;
  int Kind = 0;
  int SortOrder = 6;

 private:
  void AddGuides(const char* fileName, const char* scope, int kind);

  CString m_customer;
  CString m_chain;
  std::vector<Entry> m_entries;
  int m_count = 0;
  int m_selected = -1;
};

// "Customer Selection": a customer for the A/R listing (false) or the
// reorder sheets (true), with the options the reports take.
class CSelCustModel {
 public:
  // Shows the guide selection for a customer number and chain code.
  using GuideChooser = std::function<GuideChoice(const CString& customer, const CString& chain)>;

  CSelCustModel(bool reorderMode, int costLevel) : m_reorder(reorderMode), m_costLevel(costLevel) {}

  // Fills the list from CUST.DB in name order. false after the error
  // message: the dialog then ends with Cancel.
  bool Load();
  // Each entry: number, tab, name, tab, city.
  const std::vector<CString>& Entries() const { return m_entries; }

  void Select(int index);
  int Selected() const { return m_selected; }
  // Typing in the name: the name is the text; selects the first entry
  // whose name starts with it and shows its number; none matching selects
  // nothing and shows no number.
  void TypeName(const CString& text);
  // The notice the view shows the selection and the fields by.
  CChangeNotice& Notice() { return m_notice; }

  // Which option boxes are shown (and enabled).
  bool MarginShown() const { return m_costLevel >= 1 && m_reorder; }
  bool PackSizeShown() const { return m_reorder; }
  bool AltDescriptionShown() const { return m_reorder; }
  bool PricesShown() const { return m_reorder; }

  // Without a chooser of its own, reorder mode shows the library's guide
  // selection over ViewWindow.
  void SetGuideChooser(GuideChooser chooser) { m_chooseGuide = std::move(chooser); }
  void* ViewWindow = nullptr;  // the dialog's window while it is shown
  // OK: kDialogOk or kDialogExport to end the dialog, 0 to keep it open
  // (the user was told why).
  int Ok();
  // The selected customer by its number; true when found.
  bool GetCustomer(CCustomer& out) const;

  CString Number;
  CString Name;
  CString City;
  bool DisplayPrices = false;
  bool DisplayPriceServ = false;
  bool DisplayPackSize = false;
  bool DisplayMargin = false;
  bool QuoteFormat = false;
  bool DisplayAltDescription = false;
  // Filled by a reorder-mode OK.
  CString GuideKey;
  int GuideKind = 0;
  int SortOrder = 0;

 private:
  bool m_reorder;
  int m_costLevel;
  std::vector<CString> m_entries;
  int m_selected = -1;
  GuideChooser m_chooseGuide;
  CChangeNotice m_notice;
};

// "Payment Date Range": the two days of the payment listing.
struct CDateRangeModel {
  qclock::Time From = qclock::kNoTime;
  qclock::Time To = qclock::kNoTime;
};

// How the library raises its dialogs; the dialogs library installs the Qt
// views, tests install scripted answers. Each runs its dialog modally over
// parent (a QWidget*, or null) and answers its result.
class ReportUi {
 public:
  virtual ~ReportUi() = default;
  virtual int RunSelection(CRptSelModel& model, void* parent) = 0;
  virtual int RunTitle(CRptTitleModel& model, void* parent) = 0;
  virtual int RunCustomer(CSelCustModel& model, void* parent) = 0;
  virtual int RunDateRange(CDateRangeModel& model) = 0;
  // The guide selection over the customer dialog: kDialogOk ("Print
  // Guide"), kDialogExport or kDialogCancel.
  virtual int RunGuideSelection(CGuideSelModel& /*model*/, void* /*parent*/) { return kDialogCancel; }
  // The save dialog of the guide export, offering fileName: the path
  // chosen, or empty on Cancel.
  virtual CString AskExportFile(const CString& /*fileName*/, void* /*parent*/) { return CString(); }
  // The wait cursor while rows are built.
  virtual void SetBusy(bool /*busy*/) {}
};

// The wait cursor for a scope.
class BusyCursor {
 public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

// The installed dialogs; without any, every dialog answers Cancel.
ReportUi& CurrentReportUi();
// Installs the dialogs (null: none). The caller keeps the object alive.
void SetReportUi(ReportUi* ui);
