// The demo distributor: a host update file for a small but complete
// wholesale grocery business (customers with chains, franchises, terms,
// receivables and ship-tos; items with their units, stock status, prices,
// contracts, specials, markups, deviated costs and allowances; order guides,
// item history, manual prices and the system parameters). The same bytes on
// every run: nothing depends on the clock or on chance.
#pragma once
#include <string>

namespace demodata {

// The layout version of every section.
int FileVersion();

// The whole update file.
std::string UpdateFile();

// The distributor's next update, a week on, over a database filled from
// UpdateFile(): the case of one item costs kPriceChangePercent more, and so
// does its price.
std::string PriceChangeFile();
constexpr const char* kPriceChangeItem = "200001";
constexpr int kPriceChangePercent = 10;
constexpr const char* kPriceChangeUpdateName = "UPDDEMO2.Z";

// A few of the records the file holds, for the checks of a filled database.
constexpr const char* kChainCustomer = "100100";     // "HARBOR STREET DELI", in chain "HARB"
constexpr const char* kChainCustomerChain = "HARB";
constexpr const char* kTwoUnitItem = "200002      ";  // sold by the case and by the each (as the host pads it)
constexpr const char* kSpecialId = "SP0001";         // a special header with a customer list
constexpr const char* kGuideCustomer = "100100";     // has a customer order guide

}  // namespace demodata
