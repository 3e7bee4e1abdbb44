// What a line document reads of its customer's terms when it opens: the
// sales-tax rate and the description of the payment terms.
#pragma once

#include "cstring.h"

// SLSTAX.DB's rate of the tax jurisdiction as a fraction (percent / 100);
// when the table or the code is not there, the notice "Error Retrieving
// Sales Tax, Using default of 6.0%" and 0.06.
double CustomerTaxRate(const CString& taxJurisdiction);
// The description of the terms code in TERMS.DB into out; false, out left
// as it was, when there is none.
bool ReadTermsText(const CString& termsCode, CString& out);
