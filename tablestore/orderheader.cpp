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

bool COrder::SetShipToFields(const CString& code, const CString& name, const CString& attention,
                             const CString& address1, const CString& address2, const CString& address3,
                             const CString& city, const CString& state, const CString& taxJurisdiction,
                             const CString& zip, const CString& phone, const CString& fax) {
  const bool same = ShipToCode == code && ShipToName == name && ShipToAttention == attention &&
                    ShipToAddress[0] == address1 && ShipToAddress[1] == address2 && ShipToAddress[2] == address3 &&
                    ShipToCity == city && ShipToState == state && ShipToTaxJurisdiction == taxJurisdiction &&
                    ShipToZip == zip && ShipToPhone == phone && ShipToFax == fax;
  if (same) return false;
  Changed = true;
  ShipToCode = code;
  ShipToName = CleanTransmissionField(name);
  ShipToAttention = CleanTransmissionField(attention);
  ShipToAddress[0] = CleanTransmissionField(address1);
  ShipToAddress[1] = CleanTransmissionField(address2);
  ShipToAddress[2] = CleanTransmissionField(address3);
  ShipToCity = CleanTransmissionField(city);
  ShipToState = CleanTransmissionField(state);
  ShipToTaxJurisdiction = CleanTransmissionField(taxJurisdiction);
  ShipToZip = CleanTransmissionField(zip);
  ShipToPhone = CleanTransmissionField(phone);
  ShipToFax = CleanTransmissionField(fax);
  return true;
}
