/*
 * Each function opens its own table, reads one record by its code and takes one field; a failed
 * open and an absent code count alike.
 */
#include "customerterms.h"

#include "chainterms.h"
#include "msgbox.h"
#include "tax.h"

double CustomerTaxRate(const CString& taxJurisdiction) {
  CSalesTaxDB taxes;
  CSalesTax tax;
  if (taxes.Open() != 0 || taxes.GetRecord(tax, taxJurisdiction) != 0) {
    msgbox::Show("Error Retrieving Sales Tax, Using default of 6.0%", msgbox::Buttons::Ok, msgbox::Icon::Information);
    return 0.06;
  }
  // A stored 7.5 becomes 0.075.
  return tax.Rate / 100.0;
}

bool ReadTermsText(const CString& termsCode, CString& out) {
  CTermsDB terms;
  CTerms t;
  if (terms.Open() != 0 || terms.GetRecord(t, termsCode) != 0) return false;
  out = t.Description;
  return true;
}
