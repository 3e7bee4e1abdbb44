// The Commission library's process-wide state: the four commission
// parameters of the active profile, cached from CONTROL.DB, and the rules
// that use them. One set per process, used from the program's one thread;
// nothing is locked.
//
// Internal to the library; callers outside see only the exports of
// commission.h.
#pragma once

#include "commission.h"
#include "cstring.h"

// What CONTROL.DB says. The initial values hold only until the first load.
struct CommissionParameters {
  bool LineInvoice = true;        // SLS_CONTROL.LINE_INV: commission per order line
  bool SalesMargin = true;        // SLS_CONTROL.SALES_MARGIN: paid on sales (true) or margin dollars
  CString CostType;               // SLS_CONTROL.COMM_COST_TYPE: "I" invoice, "O" office, else salesman cost
  CString TableType = "MARGIN";   // SLS_CONTROL.COMM_TABLE: "MARGIN", "PRODLINE", "ORDSIZE", "MARGSIZE"
};

// The library's application object.
class CSendrix {
 public:
  CSendrix() = default;
  virtual ~CSendrix() = default;
  CSendrix(const CSendrix&) = delete;
  CSendrix& operator=(const CSendrix&) = delete;

  // Clears the cached profile section and loads the parameters; always true.
  virtual bool InitInstance();
  virtual int ExitInstance() { return 0; }

  // Rereads the parameters. The current directory becomes the profile's
  // database folder (the Documents folder's "Quintar 32" without a profile)
  // at the first load and then only when the active profile differs from the
  // one of the previous load; every parameter goes back to its default before CONTROL.DB
  // is read, so nothing of the previous profile's table stays behind.
  virtual void LoadCommissionParameters();

  // The flags of the exports.
  virtual bool LineInvoice();
  virtual bool OrderSizeTable();

  // The calculations of the exports (commcalc.cpp). They read the commission
  // tables of the current directory and write only the records' results.
  virtual void LineCommission(CommissionLine& line);
  virtual void OrderCommission(CommissionOrder& order);
  virtual void OrderCommissionMatrix(CommissionOrder& order, CommissionMatrix& matrix);

  CommissionParameters& Params() { return m_params; }
  // The profile section the current directory was last set for.
  const CString& ProfileSection() const { return m_profileSection; }

 private:
  // The order cost the cost type chooses.
  float OrderCost(const CommissionOrder& order) const;
  float OrderMarginDollars(const CommissionOrder& order) const;
  // The table type, upper case, without trailing blanks.
  CString OrderTableType() const;

  CString m_profileSection;
  bool m_folderSet = false;  // the current directory was set at least once
  CommissionParameters m_params;
};

// The instance the exports use: the process's own one, created and its
// InitInstance run at the first call into the library, unless another was
// installed.
CSendrix& CommissionApp();

// Installs an instance for the exports to use (nullptr: the process's own
// one again); answers the one installed before. Lets tests run the exports
// over an instance of their own.
CSendrix* InstallCommissionApp(CSendrix* app);

// A COMMSIZE.DB column number (1 to 20) as an index into the twenty column
// rates; numbers outside are held to the first and the last column.
int ColumnIndex(int column);
