// The order header dialog's write-back into an order that exists: a value is
// stored only when something really changed, so that viewing a header and
// pressing OK leaves an order unmarked.
#include "orders.h"
#include "valuehelpers.h"

bool COrder::SetHeaderFields(char shipVia, char cashFlag, const CString& poNumber, qclock::Time shipDate,
                             const CString& shipInstructions, const CString& arInstructions, const CString& faxBack) {
  const bool same = ShipViaCode == shipVia && CashFlag == cashFlag && PONumber == poNumber && ShipDate == shipDate &&
                    ShipInstructions == shipInstructions && ARInstructions == arInstructions &&
                    FaxBackNumber == faxBack;
  if (same) return false;
  Changed = true;
  ShipViaCode = shipVia;
  CashFlag = cashFlag;
  PONumber = CleanTransmissionField(poNumber);
  ShipDate = shipDate;
  ShipInstructions = CleanTransmissionField(shipInstructions);
  ARInstructions = CleanTransmissionField(arInstructions);
  FaxBackNumber = CleanTransmissionField(faxBack);
  return true;
}

bool COrder::SetShipToFields(const CString& code, const CAddress& shipTo) {
  if (ShipToCode == code && GetShipTo() == shipTo) return false;
  Changed = true;
  ShipToCode = code;
  CAddress cleaned = shipTo;
  for (CString* field :
       {&cleaned.Name, &cleaned.Attention, &cleaned.Lines[0], &cleaned.Lines[1], &cleaned.Lines[2], &cleaned.City,
        &cleaned.State, &cleaned.TaxJurisdiction, &cleaned.Zip, &cleaned.Phone, &cleaned.Fax})
    *field = CleanTransmissionField(*field);
  SetShipTo(cleaned);
  return true;
}

CAddress COrder::GetShipTo() const {
  CAddress a;
  a.Name = ShipToName;
  a.Attention = ShipToAttention;
  for (int i = 0; i < 3; ++i) a.Lines[i] = ShipToAddress[i];
  a.City = ShipToCity;
  a.State = ShipToState;
  a.Zip = ShipToZip;
  a.Phone = ShipToPhone;
  a.Fax = ShipToFax;
  a.TaxJurisdiction = ShipToTaxJurisdiction;
  return a;
}

void COrder::SetShipTo(const CAddress& a) {
  ShipToName = a.Name;
  ShipToAttention = a.Attention;
  for (int i = 0; i < 3; ++i) ShipToAddress[i] = a.Lines[i];
  ShipToCity = a.City;
  ShipToState = a.State;
  ShipToZip = a.Zip;
  ShipToPhone = a.Phone;
  ShipToFax = a.Fax;
  ShipToTaxJurisdiction = a.TaxJurisdiction;
}
