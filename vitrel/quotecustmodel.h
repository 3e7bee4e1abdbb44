// Quote customers: customers the representative makes on the laptop, with
// numbers of their own series, and the rules of the dialog that makes one
// ("Add New QUOTE Customer").
#pragma once

#include <functional>
#include <vector>

#include "customer.h"

// CUST.DB with the quote customers' number series.
class CQuoteCustomerDB : public CCustomerDB {
 public:
  // The first number of the series that no record carries: QO0001 to
  // QO9999, QT0000 to QT9999, Q00000 to Q99999 by digit, then the same
  // with Z. 0 with the number; kStatusSeriesFull when every number is in
  // use; another status when the table could not answer.
  int NextQuoteCustomerNumber(CString& number);

  // The walk of the series over any "is this number used" probe (0 used,
  // 4 free, else an error).
  static int NextInSeries(const std::function<int(const CString&)>& probe, CString& number);

  static constexpr int kStatusSeriesFull = 1001;
};

class CQuoteCustModel {
 public:
  enum ControlId {
    kIdOk = 1,
    kIdCancel = 2,
    kIdName = 1003,
    kIdAddress1 = 1004,
    kIdAddress2 = 1005,
    kIdAddress3 = 1006,
    kIdAttention = 1007,
    kIdCity = 1008,
    kIdState = 1009,
    kIdZip = 1010,
    kIdPhoneArea = 1011,
    kIdPhone = 1012,
    kIdFaxArea = 1013,
    kIdFax = 1014,
    kIdTaxJurisdiction = 1015,
    kIdPriceCodes = 1045,
  };

  struct Fields {
    CString name, address1, address2, address3, attention, city, zip, taxJurisdiction, state;
    CString phoneArea, phone, faxArea, fax;
    int priceCode = -1;  // the selected line of PriceCodes(), -1 none
  };

  // The edits' character limits (0: none).
  static int LimitOf(int id);

  // Fills the price codes ("%-4.4s - %.25s", sorted) and selects the first.
  void Init();

  // "Create Customer": checks the fields and inserts the customer; false
  // (with the message shown) keeps the dialog open.
  bool Create(const Fields& typed);

  const std::vector<CString>& PriceCodes() const { return m_codes; }
  int SelectedPriceCode() const { return m_codes.empty() ? -1 : 0; }
  // The customer made by the last successful Create.
  const CCustomer& Created() const { return m_created; }

  // The stored-text form "(" area ") " number of a phone or fax.
  static CString PhoneText(const CString& area, const CString& number);
  // An area code (empty or three digits) and number (empty only without an
  // area code, seven digits, or eight with '-' fourth) that may be stored.
  static bool ValidPhone(const CString& area, const CString& number);

 private:
  std::vector<CString> m_codes;
  CCustomer m_created;
};
