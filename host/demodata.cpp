/*
 * Builds the text of one update file that fills the demo system with an invented food distributor:
 * codes, customers, items, prices, history, guides and mail. Small functions derive numbers,
 * names, costs and purchases from a customer or item index, so sections that refer to each other
 * agree by calling the same function with the same index. UpdateFile passes one Writer through the
 * section functions, which append section heads and lines in turn. Many records are encoded first
 * and then get further columns written into the text by offset, before the line is added.
 */
#include "demodata.h"

#include <algorithm>
#include <cctype>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalogue.h"
#include "chainterms.h"
#include "contracts.h"
#include "control.h"
#include "customer.h"
#include "custside.h"
#include "devcost.h"
#include "guides.h"
#include "historders.h"
#include "item.h"
#include "itemunit.h"
#include "lineencoder.h"
#include "linefmt.h"
#include "mailid.h"
#include "markup.h"
#include "mnprice.h"
#include "pricetables.h"
#include "reason.h"
#include "specials.h"
#include "tax.h"
#include "valuehelpers.h"
#include "velocity.h"

namespace demodata {
namespace {

using linefmt::N;
using linefmt::Put;
using linefmt::W;

// Goes into both the section heads and the encoder, so the two name the same layout, and
// FileVersion reports it. The offsets given to Put below are plain numbers that do not follow a
// change of this value; they have to be checked against the new layouts by hand.
constexpr int kVersion = 0x404;

// Dates the host prints: contracts and specials run to the end of what a
// 32-bit time holds, history lies in a fixed past.
constexpr const char* kFarEnd = "12/31/2037";
// Ten characters, like kFarEnd and the result of Date, so any of them fills the same date column.
constexpr const char* kLongAgo = "01/01/2020";

// A small generator of our own, so that the data is the same with every
// standard library.
class Dice {
 public:
  // The seed fixes the whole sequence: the same seed and the same calls give the same numbers.
  explicit Dice(uint32_t seed) : m_state(seed) {}
  uint32_t Next() {
    // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus. The low bits of
    // such a generator repeat after short cycles, so the result drops the lowest eight and keeps
    // the upper 24.
    m_state = m_state * 1664525u + 1013904223u;
    return m_state >> 8;
  }
  // Gives 0 to n - 1, so Below(300) ends at 299. n must be above zero, because the remainder by
  // zero is undefined.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t m_state;
};

// Pads with zeros to a fixed ten characters: 4, 28, 2026 becomes 04/28/2026. The parts are not
// checked against the calendar, so the caller has to pass a day the month has.
std::string Date(int month, int day, int year) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%04d", month, day, year);
  return b;
}

// ---- The business ---------------------------------------------------------

struct Chain {
  const char* code;
  const char* name;
  const char* franchise;  // empty: no franchises
};
const Chain kChains[] = {
    {"HARB", "HARBOR HOSPITALITY GROUP", "HARBNRTH"},
    {"LAKE", "LAKESIDE DINERS INC", ""},
    {"PIZZ", "PIZZA PALACE FRANCHISE", "PIZZWEST"},
};

// The position of a name is the customer's index, and much hangs on it: chain and franchise (0 to
// 9), ship-tos (multiples of 4), tax exemption (15 and 16, the hospital and the school) and credit
// hold (39). A name inserted in the middle shifts those roles onto other customers, so new names
// belong at the end.
const char* const kCustomerNames[] = {
    "Harbor Street Deli",     "Harbor Point Grill",    "Harbor North Bistro",  "Harbor North Cafe",
    "Lakeside Diner #1",      "Lakeside Diner #2",     "Lakeside Diner #3",    "Pizza Palace Elm St",
    "Pizza Palace West",      "Pizza Palace Oak Park", "Blue Door Cafe",       "Maple Leaf Restaurant",
    "Golden Wok",             "Casa Miguel",           "The Corner Tap",       "St. Mary's Hospital",
    "Lincoln High School",    "Riverside Nursing Home", "Sunrise Bakery",      "Ocean Catch Seafood",
    "Prairie Steakhouse",     "Green Garden Salads",   "Main Street Burgers",  "Union Station Snacks",
    "Trattoria Bella",        "Athens Gyros",          "Tokyo Sushi Bar",      "Bombay Curry House",
    "Little Saigon Pho",      "Route 66 Truck Stop",   "Campus Food Court",    "City Club Caterers",
    "Northside Bowling",      "Evergreen Golf Club",   "Metro Hotel Kitchen",  "Pine Lodge Camp",
    "Sweet Tooth Creamery",   "Bagel Barn",            "Taco Fiesta",          "County Jail Commissary",
};
constexpr int kCustomers = sizeof kCustomerNames / sizeof kCustomerNames[0];

const char* const kStreets[] = {"Harbor St", "Main St", "Elm St", "Oak Ave", "Lake Shore Dr",
                                "Madison Ave", "State St", "Grand Ave", "Clark St", "Halsted St"};
const char* const kCities[] = {"CHICAGO", "EVANSTON", "OAK PARK", "CICERO", "SKOKIE", "BERWYN"};
const char* const kContacts[] = {"Maria Lopez", "John Baker", "Wei Chen", "Ann Kowalski", "Raj Patel",
                                 "Tom O'Brien", "Lisa Novak", "Sam Greene"};

std::string CustomerNo(int c) { return std::to_string(100100 + c); }
// The host sends names in upper case, and the customer selection finds a
// name by what is typed into its upper-case field, case for case.
std::string CustomerName(int c) {
  // The cast to unsigned char is needed because toupper is undefined for a negative char value.
  std::string name = kCustomerNames[c];
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}
// Customers 0 to 3 are in the HARB chain (2 and 3 in its franchise), 4 to
// 6 in LAKE, 7 to 9 in PIZZ (8 and 9 in its franchise).
int ChainOf(int c) { return c < 4 ? 0 : c < 7 ? 1 : c < 10 ? 2 : -1; }
// An index listed here must belong to a chain with a franchise code, since Customers copies that
// code from kChains. That holds for 2 and 3 (HARB) and for 8 and 9 (PIZZ).
bool InFranchise(int c) { return c == 2 || c == 3 || c == 8 || c == 9; }

struct Product {
  const char* name;
  const char* pack;  // the size text of the case
  // Five characters, blank-padded where the word is shorter ("MEAT ", "OILS "). ProductLineOf and
  // the category section use the same padded spelling.
  const char* category;
  double cost;  // of the case
};
// Every product comes in a few forms, which makes the ~400 items.
const Product kProducts[] = {
    {"TOMATO PASTE", "6/#10 CAN", "CANVG", 31.50},  {"TOMATO SAUCE", "6/#10 CAN", "CANVG", 27.80},
    {"DICED TOMATOES", "6/#10 CAN", "CANVG", 29.10}, {"GREEN BEANS CUT", "6/#10 CAN", "CANVG", 24.60},
    {"SWEET CORN WHOLE", "6/#10 CAN", "CANVG", 25.90}, {"BLACK OLIVES SLICED", "6/#10 CAN", "CANVG", 48.20},
    {"KETCHUP FANCY", "6/#10 CAN", "CONDI", 22.40},  {"MAYONNAISE HEAVY", "4/1 GAL", "CONDI", 36.75},
    {"YELLOW MUSTARD", "4/1 GAL", "CONDI", 19.30},   {"DILL PICKLE CHIPS", "4/1 GAL", "CONDI", 28.90},
    {"SOY SAUCE", "4/1 GAL", "CONDI", 26.10},        {"HOT SAUCE", "4/1 GAL", "CONDI", 33.40},
    {"ALL PURPOSE FLOUR", "50 LB BAG", "BAKNG", 18.20}, {"GRANULATED SUGAR", "50 LB BAG", "BAKNG", 32.60},
    {"BAKING POWDER", "6/5 LB", "BAKNG", 41.00},     {"VEGETABLE OIL", "35 LB JUG", "OILS ", 38.90},
    {"OLIVE OIL BLEND", "6/1 GAL", "OILS ", 64.50},  {"FRYER SHORTENING", "35 LB CUBE", "OILS ", 42.30},
    {"LONG GRAIN RICE", "25 LB BAG", "DRYGD", 21.70}, {"SPAGHETTI PASTA", "2/10 LB", "DRYGD", 19.80},
    {"PENNE RIGATE", "2/10 LB", "DRYGD", 20.40},     {"ELBOW MACARONI", "2/10 LB", "DRYGD", 18.90},
    {"CHICKEN BREAST", "4/10 LB", "POULT", 96.00},   {"CHICKEN WINGS", "4/10 LB", "POULT", 88.50},
    {"GROUND BEEF 80/20", "4/10 LB", "MEAT ", 132.00}, {"BEEF PATTIES 4 OZ", "40/4 OZ", "MEAT ", 58.40},
    {"BACON SLICED", "15 LB", "MEAT ", 71.25},       {"HAM DELI SLICED", "6/2 LB", "MEAT ", 52.80},
    {"TURKEY BREAST", "2/9 LB", "POULT", 79.60},     {"SALMON FILLET", "10 LB", "SEAFD", 118.00},
    {"SHRIMP 21/25", "5/2 LB", "SEAFD", 104.50},     {"COD LOINS", "10 LB", "SEAFD", 96.30},
    {"AMERICAN CHEESE", "4/5 LB", "DAIRY", 54.20},   {"MOZZARELLA SHRED", "4/5 LB", "DAIRY", 49.90},
    {"CHEDDAR SHRED", "4/5 LB", "DAIRY", 51.30},     {"BUTTER SOLID", "36/1 LB", "DAIRY", 118.80},
    {"HEAVY CREAM", "12/1 QT", "DAIRY", 46.10},      {"LARGE EGGS", "15 DOZ", "DAIRY", 38.40},
    {"FRENCH FRIES 3/8", "6/5 LB", "FROZN", 34.90},  {"ONION RINGS", "4/2.5 LB", "FROZN", 39.70},
    {"MIXED VEGETABLES", "12/2.5 LB", "FROZN", 31.20}, {"VANILLA ICE CREAM", "3 GAL", "FROZN", 24.60},
    {"ROMAINE HEARTS", "24 CT", "PRODU", 32.00},     {"YELLOW ONIONS", "50 LB", "PRODU", 21.50},
    {"RUSSET POTATOES", "50 LB", "PRODU", 23.80},    {"LEMONS 115 CT", "115 CT", "PRODU", 41.20},
    {"COFFEE GROUND", "42/2.5 OZ", "BEVRG", 44.60},  {"ORANGE JUICE", "8/64 OZ", "BEVRG", 27.90},
    {"COLA SYRUP", "5 GAL BIB", "BEVRG", 78.00},     {"NAPKINS DINNER", "3000 CT", "PAPER", 36.20},
    {"FOAM CUPS 16 OZ", "1000 CT", "PAPER", 29.40},  {"DELI CONTAINERS", "500 CT", "PAPER", 42.70},
    {"FOIL ROLL 18 IN", "1 RL", "PAPER", 31.10},     {"DISH DETERGENT", "4/1 GAL", "CHEMS", 38.60},
    {"SANITIZER QUAT", "4/1 GAL", "CHEMS", 45.30},   {"GLOVES NITRILE L", "10/100 CT", "CHEMS", 64.90},
};
constexpr int kProductCount = sizeof kProducts / sizeof kProducts[0];
// Each suffix starts with its own blank because ItemName joins it straight onto the product name;
// the first is empty for the plain form.
const char* const kGrades[] = {"", " PREMIUM", " VALUE", " ORGANIC", " HOUSE BRAND", " IMPORTED", " LOW SODIUM"};
constexpr int kGradeCount = sizeof kGrades / sizeof kGrades[0];
// An item index holds both choices: i % 56 is the product and i / 56 the grade. Item 58 is product
// 2 in grade 1, DICED TOMATOES PREMIUM. Adding a product therefore renumbers the items from the
// second grade on.
constexpr int kItems = kProductCount * kGradeCount;  // 392

std::string ItemNo(int i) { return std::to_string(200000 + i); }
// Every second item is sold by the each too.
bool HasEach(int i) { return i % 2 == 0; }
// Runs through 4, 6, 8, 10 and 12; item 58 has 58 % 5 = 3 and so 10 to the case. It also gives a
// size for items not sold by the each, which the unit section uses for their case.
int EachPerCase(int i) { return 4 + (i % 5) * 2; }
const Product& ProductOf(int i) { return kProducts[i % kProductCount]; }
std::string ItemName(int i) { return ProductOf(i).name + std::string(kGrades[i / kProductCount]); }
// Each grade step adds 6 percent of the plain form's cost: item 58 costs 29.10 * 1.06 = 30.846.
// The result is not rounded to cents.
double CaseCost(int i) { return ProductOf(i).cost * (1.0 + 0.06 * (i / kProductCount)); }
// Cycles through eight keys, the same eight that Prices writes pricing records for. As 56 is a
// multiple of 8, all grades of a product share one key.
std::string PricingKey(int i) { return linefmt::Number("PK", i % 8, 4); }
constexpr int kVendors = 12;
std::string VendorNo(int v) { return linefmt::Number("V", 10 + v, 6); }

const char* const kProductLines[][2] = {{"01", "GROCERY"},  {"02", "MEAT AND POULTRY"}, {"03", "DAIRY"},
                                        {"04", "FROZEN"},   {"05", "PRODUCE"},          {"06", "DISPOSABLES"}};
// Returns one of the codes in kProductLines. The comparison is exact, so "MEAT " needs its
// trailing blank, and a category not named here falls into 01, as canned goods, condiments,
// baking, oils, dry goods and beverages do.
const char* ProductLineOf(const Product& p) {
  const std::string c = p.category;
  if (c == "MEAT " || c == "POULT" || c == "SEAFD") return "02";
  if (c == "DAIRY") return "03";
  if (c == "FROZN") return "04";
  if (c == "PRODU") return "05";
  if (c == "PAPER" || c == "CHEMS") return "06";
  return "01";
}

// ---- The file -------------------------------------------------------------

class Writer {
 public:
  void Section(int table) { m_out += linefmt::SectionHead(table, kVersion, false); }
  // Appends the text as it stands, with no line end added; a line put together by hand has to
  // bring its own.
  void Line(const std::string& line) { m_out += line; }
  template <class Table>
  void Record(const typename Table::Record& r) {
    m_out += lineenc::Encode<Table>(r, kVersion);
  }
  template <class Table>
  std::string Encode(const typename Table::Record& r, int length = 0) {
    // Returns the line instead of adding it, for callers that still write columns into it; nothing
    // reaches the output until they pass it to Line.
    return lineenc::Encode<Table>(r, kVersion, length);
  }
  // A reference to the buffer itself, so that UpdateFile can move the text out.
  std::string& Out() { return m_out; }

 private:
  std::string m_out;
};

// No "CALL_REMOTE.COST_LEVEL": the demo user's cost level is the user state,
// which the system parameters editor changes.
void Control(Writer& w) {
  w.Section(CControlDB::Def().tableNumber);
  struct Param {
    const char* key;
    char type;
    std::string value;
  };
  // The sequence parameters from SPECIAL_SEQ to MATRIX_SEQ take 1 to 5 without a repeat, and the
  // last three are 0. The margin limits of 8, 4 and 45 leave room around the margins of 12 to 31
  // that the pricing records carry. AGE_DAYS1 to AGE_DAYS4 are the same 30, 60, 90 and 120 that
  // Reference puts into each terms record.
  const Param params[] = {
      {"SLS_CONTROL.SEQ", 'I', N(5, 6)},
      {"SLS_CONTROL.SPECIAL_SEQ", 'I', N(1, 6)},
      {"SLS_CONTROL.PRICE_CON_SEQ", 'I', N(2, 6)},
      {"SLS_CONTROL.PURCH_CON_SEQ", 'I', N(3, 6)},
      {"SLS_CONTROL.COST_PLUS_SEQ", 'I', N(4, 6)},
      {"SLS_CONTROL.MATRIX_SEQ", 'I', N(5, 6)},
      {"SLS_CONTROL.LAST_MARGIN_SEQ", 'I', N(0, 6)},
      {"SLS_CONTROL.MARKET_SEQ", 'I', N(0, 6)},
      {"SLS_CONTROL.CUSTOM_SEQ", 'I', N(0, 6)},
      {"SLS_CONTROL.ENABLE_MATRIXPLUS", 'B', "N"},
      {"SLS_CONTROL.WARN_STOCKST", 'C', "DS"},
      {"SLS_CONTROL.COMM_COST_TYPE", 'C', "S"},
      {"SLS_CONTROL.COMM_TABLE", 'C', "M"},
      {"SLS_CONTROL.LINE_INV", 'B', "N"},
      {"SLS_CONTROL.SALES_MARGIN", 'B', "Y"},
      {"CALL_REMOTE.EDIT_QUOTE", 'B', "Y"},
      {"REM_CONTROL.ENABLE_QUOTE", 'B', "Y"},
      {"REM_CONTROL.OVERRIDE_CONTRACT", 'B', "N"},
      {"REM_CONTROL.ALLOW_NOCHARGE", 'B', "Y"},
      {"REM_CONTROL.ENABLE_LASTPCODE", 'B', "Y"},
      {"REM_CONTROL.MANPRICE_TYPE", 'C', "M"},
      {"REM_CONTROL.REMOTE_MESSAGE", 'C', "LAKESHORE FOODSERVICE"},
      {"OE_CONTROL.CHECK_SLS_MARG", 'B', "Y"},
      {"OE_CONTROL.CHECK_OFF_MARG", 'B', "Y"},
      {"OE_CONTROL.CHECK_HI_MARG", 'B', "Y"},
      {"OE_CONTROL.MIN_SLS_MARG", 'F', N(8.0, 11, 2)},
      {"OE_CONTROL.MIN_OFF_MARG", 'F', N(4.0, 11, 2)},
      {"OE_CONTROL.MAX_SLS_MARG", 'F', N(45.0, 11, 2)},
      {"OE_CONTROL.CREDIT_WARN_ONLY", 'B', "Y"},
      {"OE_CONTROL.CREDIT_HOLD_FLAG", 'C', "W"},
      {"OE_CONTROL.CREDIT_LIMIT_FLAG", 'C', "W"},
      {"OE_CONTROL.DAY_LIMIT_FLAG", 'C', "W"},
      {"AR_CONTROL.AGE_INV_DUE", 'B', "Y"},
      {"AR_CONTROL.AGE_DAYS1", 'I', N(30, 6)},
      {"AR_CONTROL.AGE_DAYS2", 'I', N(60, 6)},
      {"AR_CONTROL.AGE_DAYS3", 'I', N(90, 6)},
      {"AR_CONTROL.AGE_DAYS4", 'I', N(120, 6)},
      {"R_CONTROL.SHIPDT_OFFSET", 'I', N(1, 6)},
      {"INV_CONTROL.INV_ADD_FRT", 'B', "N"},
      {"INV_CONTROL.COST_CODE", 'C', "S"},
  };
  // The key is padded to its full width so that the type letter lands in the column right after
  // it, with the value following. 'I' goes with whole numbers, 'F' with two decimals, 'B' with Y
  // or N and 'C' with text.
  for (const Param& p : params) w.Line(W(p.key, CControlDB::kKeyLength) + p.type + p.value + "\n");
}

// Writes the code tables that the later sections point into. The codes are repeated there as
// literals: terms, tax and rounding codes, stock status letters, buyers, categories. A code
// changed here has to be changed where customers and items use it, or their records name an entry
// that is not in the file.
void Reference(Writer& w) {
  w.Section(CTermsDB::Def().tableNumber);
  const char* const terms[][2] = {{"N1", "NET 10 DAYS"}, {"N3", "NET 30 DAYS"}, {"CO", "CASH ON DELIVERY"},
                                  {"2T", "2% 10 NET 30"}};
  for (const auto& t : terms) {
    CTerms r;
    r.TermsCode = t[0];
    r.Description = t[1];
    for (int k = 0; k < 4; ++k) r.AgingDays[k] = 30 * (k + 1);
    w.Record<CTermsDB>(r);
  }

  w.Section(CSalesTaxDB::Def().tableNumber);
  const char* const taxes[][3] = {{"IL0001", "IL", "COOK COUNTY"}, {"IL0002", "IL", "CITY OF CHICAGO"},
                                  {"EXEMPT", "IL", "TAX EXEMPT"}};
  // Matched to the tax codes by position, in percent; EXEMPT is the third and gets 0.
  const double rates[] = {9.0, 10.25, 0.0};
  for (int k = 0; k < 3; ++k) {
    CSalesTax r;
    r.TaxCode = taxes[k][0];
    r.Code12 = taxes[k][1];
    r.Description = taxes[k][2];
    r.Rate = static_cast<float>(rates[k]);
    w.Record<CSalesTaxDB>(r);
  }

  w.Section(CReasonDB::Def().tableNumber);
  const char* const reasons[][2] = {{"DM", "DAMAGED"}, {"WR", "WRONG ITEM"}, {"NO", "NOT ORDERED"},
                                    {"LT", "LATE DELIVERY"}, {"QU", "QUALITY"}};
  for (const auto& x : reasons) {
    CReason r;
    r.ReasonCode = x[0];
    r.Description = x[1];
    r.Flags[0] = true;
    r.Flags[4] = true;  // a reason a pickup may give
    w.Record<CReasonDB>(r);
  }

  w.Section(CShipViaDB::Def().tableNumber);
  const char* const vias[] = {"TRUCK ROUTE", "WILL CALL", "NEXT DAY", "COURIER"};
  for (int k = 0; k < 4; ++k) {
    CShipVia r;
    // Picks the k-th letter of the string, so the letters must stand in the order of the
    // descriptions: T for TRUCK ROUTE, W for WILL CALL.
    r.ShipViaCode = "TWNC"[k];
    r.Description = vias[k];
    w.Record<CShipViaDB>(r);
  }

  w.Section(CStockStatusDB::Def().tableNumber);
  const char* const statuses[][2] = {{"A", "ACTIVE"}, {"D", "DISCONTINUED"}, {"S", "SPECIAL ORDER"},
                                     {"O", "OUT OF STOCK"}};
  for (const auto& x : statuses) {
    CStockStatus r;
    // The code is a single character here, hence the first letter of the string and not the string
    // itself.
    r.StatusCode = x[0][0];
    r.Description = x[1];
    w.Record<CStockStatusDB>(r);
  }

  // The buyers and vendors the item information names.
  w.Section(CBuyerDB::Def().tableNumber);
  const char* const buyers[][2] = {{"B1", "DRY AND CANNED"}, {"B2", "FRESH AND FROZEN"}};
  for (const auto& x : buyers) {
    CBuyer r;
    r.BuyerCode = x[0];
    r.Name = x[1];
    w.Record<CBuyerDB>(r);
  }
  w.Section(CVendorDB::Def().tableNumber);
  for (int v = 0; v < kVendors; ++v) {
    CVendor r;
    r.VendorNumber = VendorNo(v);
    r.Name = std::string("LAKESHORE SUPPLIER ") + std::to_string(v + 1);
    w.Record<CVendorDB>(r);
  }

  w.Section(CWhscodeDB::Def().tableNumber);
  for (const auto& x : kProductLines) {
    CWhscode r;
    r.ProductLine = x[0];
    r.Description = x[1];
    std::string line = w.Encode<CWhscodeDB>(r);
    // This column is set in the encoded text and not through the record, so the call has to come
    // after Encode and before Line.
    Put(line, 32, "Y");
    w.Line(line);
  }

  w.Section(CCategoryDB::Def().tableNumber);
  const char* const categories[][2] = {{"CANVG", "CANNED VEGETABLES"}, {"CONDI", "CONDIMENTS"}, {"BAKNG", "BAKING"},
                                       {"OILS ", "OILS AND SHORTENING"}, {"DRYGD", "DRY GOODS"}, {"POULT", "POULTRY"},
                                       {"MEAT ", "MEAT"}, {"SEAFD", "SEAFOOD"}, {"DAIRY", "DAIRY"},
                                       {"FROZN", "FROZEN"}, {"PRODU", "PRODUCE"}, {"BEVRG", "BEVERAGES"},
                                       {"PAPER", "DISPOSABLES"}, {"CHEMS", "CHEMICALS"}};
  for (const auto& x : categories) {
    CCategory r;
    r.Category = x[0];
    r.Description = x[1];
    std::string line = w.Encode<CCategoryDB>(r);
    Put(line, 51, "Y");
    w.Line(line);
  }

  w.Section(CRoundDB::Def().tableNumber);
  // The unit records refer to these two by letter: cases round by A, eaches by B.
  CRound nickel;
  nickel.Code = 'A';
  nickel.Description = "NICKEL UP";
  nickel.Increment = 5;
  nickel.RoundUp = true;
  w.Record<CRoundDB>(nickel);
  CRound dime;
  dime.Code = 'B';
  dime.Description = "DIME";
  dime.Increment = 10;
  w.Record<CRoundDB>(dime);
}

// The weekdays the trucks serve each customer: two a week, Monday to
// Friday, for each of its ship-tos (or its own address when it has none).
void RouteDays(Writer& w) {
  w.Section(CCustRteDB::Def().tableNumber);
  for (int c = 0; c < kCustomers; ++c) {
    // Gives two ship-tos to customers 0, 8, 16 and so on, one to 4, 12, 20 and so on, and none to
    // the rest. The ship-to section in Customers applies the same rule with its step of 4; both
    // have to change together, or route days name ship-tos that are not there.
    const int shipTos = c % 4 ? 0 : c % 8 ? 1 : 2;
    // The count is raised to at least one so that a customer without ship-tos still gets its days,
    // under a blank code. The two weekdays lie two apart in a cycle of five and so never coincide:
    // customer 3 gets 1 + 3 % 5 = 4 and 1 + 5 % 5 = 1, Thursday and Monday.
    for (int k = 0; k < std::max(shipTos, 1); ++k)
      for (int weekday : {1 + (c + k) % 5, 1 + (c + k + 2) % 5}) {
        CCustRte r;
        r.CustomerNumber = CustomerNo(c);
        r.ShipToCode = shipTos ? linefmt::Number("", k + 1, 2) : std::string("  ");
        std::string line = w.Encode<CCustRteDB>(r);
        // Weekdays count from 1 for Monday, but the file's digit is one higher: Monday is written
        // as '2' and Friday as '6'.
        Put(line, 6, std::string(1, static_cast<char>('1' + weekday)));
        w.Line(line);
      }
  }
}

void Customers(Writer& w) {
  w.Section(CChainDB::Def().tableNumber);
  for (const Chain& ch : kChains) {
    CChain r;
    r.ChainCode = ch.code;
    r.Name = ch.name;
    r.Address[0] = "1 CORPORATE PLAZA";
    r.City = "CHICAGO";
    r.State = "IL";
    r.Zip = "606010000";
    w.Record<CChainDB>(r);
  }

  w.Section(CCustomerDB::Def().tableNumber);
  const char* priceCodes[] = {"P1", "P2", "P3"};
  const char* termsCodes[] = {"N3", "N1", "2T", "CO"};
  for (int c = 0; c < kCustomers; ++c) {
    CCustomer r;
    r.CustomerNumber = CustomerNo(c);
    r.Name = CustomerName(c);
    const int chain = ChainOf(c);
    if (chain >= 0) {
      r.Chain = kChains[chain].code;
      // Set only inside the chain test, so a franchise never appears without its chain. Customers
      // from index 10 on leave both fields as the record starts.
      if (InFranchise(c)) r.Franchise = kChains[chain].franchise;
    }
    r.Address[0] = std::to_string(100 + 37 * c) + " " + kStreets[c % 10];
    if (c % 7 == 3) r.Address[1] = "SUITE " + std::to_string(100 + c);
    r.City = kCities[c % 6];
    r.State = "IL";
    // Nine digits without a hyphen: the five-digit code and four zeros.
    r.Zip = std::to_string(60601 + c % 40) + "0000";
    r.Attention = kContacts[c % 8];
    r.PhoneContact[0] = kContacts[(c + 3) % 8];
    // The same two customers get tax status 'E' below; the code and the status have to name the
    // same customers.
    r.TaxJurisdiction = c == 15 || c == 16 ? "EXEMPT" : c % 2 ? "IL0002" : "IL0001";
    r.SalesRep = "017";
    // Terms go round in fours and price codes in threes, so the first twelve customers already
    // show each combination of the two once.
    r.TermsCode = termsCodes[c % 4];
    r.PriceCode = priceCodes[c % 3];
    r.CreditLimit = 5000 + 1000 * (c % 6);
    r.CreditDays = 30;
    r.BackordersAllowed = c % 3 != 0;
    r.SubstitutionsAllowed = c % 4 != 1;
    // Only the last customer is on hold, the one that special SP0001 shuts out in Prices.
    r.CreditHold = c == 39;
    r.SalesYear = static_cast<float>(12000 + 850 * c);
    r.SalesMonth = static_cast<float>(900 + 75 * c);
    r.BudgetYear = static_cast<float>(15000 + 900 * c);
    r.BudgetMonth = static_cast<float>(1250 + 75 * c);
    r.PORequired = c == 15;
    r.TaxStatus = c == 15 || c == 16 ? 'E' : 'T';
    std::string line = w.Encode<CCustomerDB>(r);
    // Makes ten digits, the last four being 1000 + 17 * c + k. Customers lie 17 apart and k is at
    // most 9, so no two of these numbers are equal: customer 2 with k = 9 ends in 1043. The
    // highest ending is 1672, still four digits.
    auto phone = [c](int k) { return "312555" + linefmt::Number("", 1000 + 17 * c + k, 4); };
    Put(line, 268, phone(9));
    Put(line, 434, phone(0));
    // Every third customer has no second number; ten blanks keep the column at its full width.
    Put(line, 444, c % 3 ? phone(1) : std::string(10, ' '));
    w.Line(line);
  }

  w.Section(CCustShipToDB::Def().tableNumber);
  // Visits customers 0, 4, 8 and so on, the ones RouteDays gives ship-to codes to, with the same
  // count for each.
  for (int c = 0; c < kCustomers; c += 4) {
    for (int k = 0; k < (c % 8 ? 1 : 2); ++k) {
      CCustShipTo r;
      r.CustomerNumber = CustomerNo(c);
      r.ShipToCode = linefmt::Number("", k + 1, 2);
      // The name is cut to 16 characters before the suffix, which keeps the whole within 22.
      r.Name = CustomerName(c).substr(0, 16) + (k ? " ANNEX" : " DOCK");
      r.Attention = kContacts[(c + k) % 8];
      r.Address[0] = std::to_string(900 + 11 * c + k) + " " + kStreets[(c + k + 3) % 10];
      r.City = kCities[(c + k) % 6];
      r.State = "IL";
      r.Zip = std::to_string(60610 + c % 30) + "0000";
      r.Phone = "3125559" + linefmt::Number("", 100 + c, 3);
      r.TaxJurisdiction = "IL0001";
      w.Record<CCustShipToDB>(r);
    }
  }

  RouteDays(w);

  // Receivables: open invoices in the four aging columns, a service charge
  // and payments on account.
  w.Section(CArDB::Def().tableNumber);
  // One generator serves all customers in turn, so an extra draw for one of them changes the
  // amounts of those after it.
  Dice dice(34);
  // Counts on across customers and is raised before use, so the first open item is 5101 and no
  // number is given twice.
  int invoice = 5100;
  for (int c = 0; c < kCustomers; ++c) {
    if (c % 5 == 4) continue;  // no open items
    const int count = 1 + c % 4;
    for (int k = 0; k < count; ++k) {
      CAr r;
      r.CustomerNumber = CustomerNo(c);
      r.InvoiceNumber = linefmt::Number("", ++invoice, 8);
      const bool payment = k == 3;
      // The fourth item is a payment, so only customers with c % 4 equal to 3 can have one. The
      // third is a service charge when c is a multiple of 3. Customer 3 gets DI, DI, SC and PA.
      r.EntryType = payment ? "PA" : (k == 2 && c % 3 == 0) ? "SC" : "DI";
      r.Description = payment ? "PAYMENT - THANK YOU" : r.EntryType == "SC" ? "SERVICE CHARGE" : "INVOICE";
      // Payments are negative whole amounts from -150 to -449; the other entries run from 80.00 to
      // 1979.99.
      r.Amount = static_cast<float>(payment ? -(150 + dice.Below(300)) : 80 + dice.Below(1900) + dice.Below(100) / 100.0);
      std::string line = w.Encode<CArDB>(r);
      // Shipped 10 to 130 days before the demo's day (the first of May).
      const int back = 10 + 40 * k + c % 9;
      // The first of May is day 120 of 2026. For customer 3 the first item goes back 13 days to
      // day 107, in April, and 107 - 90 + 1 gives 04/18/2026. Its fourth goes back 133 to day -13,
      // and 31 - 13 + 1 gives 12/19/2025. The longest way back is 138 days, so a negative day
      // stays within December.
      const int day = 120 - back;  // day of 2026 counted from 0
      const int month = day < 0 ? 12 : day < 31 ? 1 : day < 59 ? 2 : day < 90 ? 3 : 4;
      // The days before each month, with a filler at 0 so that the month number is the index.
      const int first[] = {0, 0, 31, 59, 90};
      const std::string ship = day < 0 ? Date(12, 31 + day + 1, 2025) : Date(month, day - first[month] + 1, 2026);
      Put(line, 75, ship);
      Put(line, 85, ship);
      w.Line(line);
    }
  }
}

void Items(Writer& w) {
  w.Section(CItemDB::Def().tableNumber);
  for (int i = 0; i < kItems; ++i) {
    const Product& p = ProductOf(i);
    CItem r;
    r.ItemNumber = ItemNo(i);
    r.Description = ItemName(i);
    // Grade 4 is the house brand suffix, so the brand changes with the name; reordering kGrades
    // breaks the pair.
    r.Brand = i / kProductCount == 4 ? "LAKESHORE" : i % 3 ? "CHEF'S CHOICE" : "GOLDEN FARM";
    r.Category = p.category;
    r.ProductLine = ProductLineOf(p);
    r.SizeUnit = "CS";
    r.Units[0] = "CS";
    // The item record counts units per case: 1 for CS, and for EA the pieces in a case. The unit
    // records further down count the other way, with the pieces for the case and 1 for the each.
    r.UnitValues[0] = 1;
    if (HasEach(i)) {
      r.Units[1] = "EA";
      r.UnitValues[1] = static_cast<float>(EachPerCase(i));
    }
    // Listed in the price book, a few aside, in catalogue order within
    // their category: each product, then its forms.
    r.Flag171 = i % 41 != 40;
    // Ten places per product, of which the seven grades use 0 to 6, so no two items share a
    // number: item 58 gets 2 * 10 + 1 = 21. An eleventh grade would run into the next product.
    r.Number76 = (i % kProductCount) * 10 + i / kProductCount;
    r.Stocked = true;
    // The first test that matches wins, but the quantity below looks only at the out-of-stock
    // test. Item 264 passes both the first and the last test, so it is marked 'D' and also has
    // nothing on hand.
    r.StockStatus = i % 37 == 5 ? 'D' : i % 29 == 7 ? 'S' : i % 23 == 11 ? 'O' : 'A';
    r.QtyOnHand = static_cast<float>(i % 23 == 11 ? 0 : 20 + (i * 7) % 180);
    // Stock on hand is either 0 or between 20 and 199, so the committed quantity comes out as 0 or
    // 5 and the available quantity is never negative.
    r.QtyAvailable = r.QtyOnHand > 5 ? r.QtyOnHand - 5 : 0;
    r.QtyCommitted = r.QtyOnHand - r.QtyAvailable;
    r.QtyOnOrder = static_cast<float>(i % 4 == 0 ? 50 : 0);
    r.PalletTie = 10;
    r.PalletHigh = 5 + i % 3;
    r.ShelfLife = 180 + i % 200;
    r.VendorNumber = VendorNo(i % kVendors);
    // Compared as std::string because ProductLineOf returns a pointer, and == on two pointers
    // would compare addresses and not text.
    r.BuyerCode = ProductLineOf(p) == std::string("01") || ProductLineOf(p) == std::string("06") ? "B1" : "B2";
    r.VendorItemNumber = "VN" + std::to_string(70000 + 13 * i);
    std::string line = w.Encode<CItemDB>(r);
    // Items with a quantity on order get a date from 05/08 to 05/21; the others get ten blanks, so
    // that the column keeps its width.
    Put(line, 356, r.QtyOnOrder > 0 ? Date(5, 8 + i % 14, 2026) : std::string(10, ' '));
    // The notes, 0xFE between their lines.
    std::string notes;
    if (i % 6 == 0) notes = std::string("Pack: ") + p.pack + "\xfe" + "Keep " + (p.category[0] == 'F' ? "frozen" : "dry") + ".";
    // The notes go in before the line's last character, so the line end stays last. They follow
    // the fixed columns, which keeps the offsets of those columns unchanged whatever the length of
    // the notes.
    line.insert(line.size() - 1, notes);
    w.Line(line);
  }

  w.Section(CItemUnitDB::Def().tableNumber);
  for (int i = 0; i < kItems; ++i) {
    for (int u = 0; u < (HasEach(i) ? 2 : 1); ++u) {
      // The each carries 8 percent on top of its share of the case: item 58 costs 30.846 by the
      // case and 30.846 / 10 * 1.08 = 3.331 by the each. The other costs, the minimum price and
      // the price levels of the record are all multiples of this one.
      const double cost = u == 0 ? CaseCost(i) : CaseCost(i) / EachPerCase(i) * 1.08;
      CItemUnit r;
      r.ItemNumber = ItemNo(i);
      r.UnitCode = u == 0 ? "CS" : "EA";
      r.Description = u == 0 ? std::string("CASE ") + ProductOf(i).pack : "EACH";
      r.PricingKey = PricingKey(i);
      r.SellingUnit = true;
      r.RoundingCode = u == 0 ? 'A' : 'B';
      r.UnitSize = static_cast<float>(u == 0 ? EachPerCase(i) : 1);
      r.SalesCost = static_cast<float>(cost);
      r.OfficeCost = static_cast<float>(cost * 0.97);
      r.InvoiceCost = static_cast<float>(cost * 0.95);
      r.AlternateCost = static_cast<float>(cost * 0.99);
      r.MinimumPrice = static_cast<float>(cost * 1.02);
      r.Weight = static_cast<float>(u == 0 ? 20 + i % 30 : 2 + i % 5);
      r.Cube = static_cast<float>(u == 0 ? 1.2 : 0.1);
      r.Bin = linefmt::Number("A", 100 + i, 5);
      // The LL suffixes matter, because the number does not fit in 32 bits. Items are 100 apart
      // and the unit adds 0 or 1, so each unit gets its own code of twelve digits with the leading
      // zero.
      r.Barcode = "0" + std::to_string(71000000000LL + 100LL * i + u);
      // Levels of 1.30, 1.24 and 1.18 times the cost, all above the minimum price of 1.02 times.
      for (int k = 0; k < 3; ++k) r.PriceLevels[k] = static_cast<float>(cost * (1.30 - 0.06 * k));
      w.Record<CItemUnitDB>(r);
    }
  }
}

void Prices(Writer& w) {
  w.Section(CPriceCodeDB::Def().tableNumber);
  const char* const codes[][2] = {{"P1", "STREET ACCOUNTS"}, {"P2", "CHAIN ACCOUNTS"}, {"P3", "INSTITUTIONS"}};
  for (int k = 0; k < 3; ++k) {
    CPriceCode r;
    r.Code = codes[k][0];
    r.Description = codes[k][1];
    std::string line = w.Encode<CPriceCodeDB>(r);
    // Ties the codes to the pricing levels: P1 gets 1, P2 gets 2 and P3 gets 3.
    Put(line, 2, N(k + 1, 5));
    Put(line, 32, N(0, 5));
    w.Line(line);
  }

  // Margins by level: level 1 for street accounts, 2 for chains, 3 for
  // institutions, the key shifting the margin a little.
  w.Section(CPricingDB::Def().tableNumber);
  for (int k = 0; k < 8; ++k) {
    CPricing r;
    r.PricingKey = linefmt::Number("PK", k, 4);
    r.CostLetter = 'S';
    for (int l = 0; l < 20; ++l) {
      // The margin falls by 3 from level to level, starts again after five, and rises by 1 with
      // the key. Key 0 gives 24, 21, 18, 15, 12; the extremes over all keys are 12 and 31.
      r.Values[l] = static_cast<float>(24.0 - 3.0 * (l % 5) + k);
      r.Methods[l] = 'M';
    }
    w.Record<CPricingDB>(r);
  }

  // Contracts: customer, chain and franchise ones, priced in each way.
  w.Section(CPriceContractDB::Def().tableNumber);
  int id = 0;
  // Callers fill either the customer, or the chain, or the chain with its franchise, and pass
  // empty strings for the rest. The counter is captured by reference, so contract numbers run on
  // through all the calls.
  auto contract = [&](const std::string& customer, const std::string& chain, const std::string& franchise, int item,
                      char letter, double value) {
    CPriceContract r;
    r.ContractId = linefmt::Number("K", ++id, 8);
    r.CustomerNumber = customer;
    r.Chain = chain;
    r.Franchise = franchise;
    r.ItemNumber = ItemNo(item);
    r.UnitCode = "CS";
    r.PricingLetter = letter;
    r.CostLetter = 'S';
    // A blank letter means the passed value is ignored and a price of 1.12 times the case cost is
    // stored instead; with a letter the value is stored as given.
    r.Value = static_cast<float>(letter == ' ' ? CaseCost(item) * 1.12 : value);
    r.SalesCost = static_cast<float>(CaseCost(item));
    std::string line = w.Encode<CPriceContractDB>(r);
    // The end date comes before the start date in this layout. The special headers below have them
    // the other way round, so the offsets cannot be copied from one to the other.
    Put(line, 113, kFarEnd);
    Put(line, 123, kLongAgo);
    w.Line(line);
  };
  // Starts at 10 to take only customers outside the chains. Each gets one contract per way of
  // pricing: customer 10 has item 110 with 'M' at 14.0, item 115 with 'C' at 2.50 and item 120
  // with the blank letter.
  for (int c = 10; c < kCustomers; c += 3)
    for (int k = 0; k < 3; ++k) contract(CustomerNo(c), "", "", (c * 11 + k * 5) % kItems, "MC "[k], k ? 2.50 : 14.0);
  for (int ch = 0; ch < 3; ++ch) {
    for (int k = 0; k < 8; ++k) contract("", kChains[ch].code, "", (ch * 40 + k * 7) % kItems, "MP"[k % 2], 12.0);
    // An empty franchise starts with the terminating zero, which skips LAKE. For the other two
    // chains the third franchise item is also a chain item: HARB has item 21 at 'P' 12.0 for the
    // chain and at 'M' 10.0 for its franchise.
    if (*kChains[ch].franchise)
      for (int k = 0; k < 3; ++k)
        contract("", kChains[ch].code, kChains[ch].franchise, (ch * 40 + k * 9 + 3) % kItems, 'M', 10.0);
  }

  w.Section(CSpecialHdrDB::Def().tableNumber);
  const char* const headers[][2] = {{"SP0001", "SPRING GRILLING SALE"}, {"SP0002", "CHAIN PROMOTION"},
                                    {"SP0003", "SCHOOL LUNCH PROGRAM"}};
  for (int h = 0; h < 3; ++h) {
    CSpecialHdr r;
    r.SpecialId = headers[h][0];
    r.Description = headers[h][1];
    r.OpenToAll = h == 0;
    std::string line = w.Encode<CSpecialHdrDB>(r);
    Put(line, 37, kLongAgo);
    Put(line, 47, kFarEnd);
    w.Line(line);
  }

  w.Section(CSpecialCustDB::Def().tableNumber);
  // The meaning of an entry depends on the header: for the special open to all, an entry with
  // included false takes a customer out; for the others, entries with true let a customer or chain
  // in.
  auto listEntry = [&](const char* id, const std::string& customer, const std::string& chain, bool included) {
    CSpecialCust r;
    r.SpecialId = id;
    r.CustomerNumber = customer;
    r.Chain = chain;
    r.Included = included;
    w.Record<CSpecialCustDB>(r);
  };
  listEntry("SP0001", CustomerNo(39), "", false);  // open to all but the customer on hold
  listEntry("SP0002", "", "HARB", true);
  listEntry("SP0002", "", "PIZZ", true);
  listEntry("SP0003", CustomerNo(16), "", true);
  listEntry("SP0003", CustomerNo(15), "", true);

  w.Section(CSpecialDB::Def().tableNumber);
  // The flag tells how to read the amount: callers pass true with a price worked out from the case
  // cost, and false with a small flat sum such as 1.50. An empty id makes a special under no
  // header, as the first loop does.
  auto special = [&](const char* id, int item, bool price, double amount) {
    CSpecial r;
    r.SpecialId = id;
    r.ItemNumber = ItemNo(item);
    r.UnitCode = "CS";
    r.Kind = price;
    r.Amount3 = static_cast<float>(amount);
    std::string line = w.Encode<CSpecialDB>(r);
    Put(line, 69, kFarEnd);
    w.Line(line);
  };
  for (int k = 0; k < 24; ++k) {
    const int item = (k * 17 + 3) % kItems;
    special("", item, k % 3 != 0, k % 3 ? CaseCost(item) * 1.10 : 1.50);
  }
  // The item formula stands twice, once for the item and once for its cost; both must stay the
  // same, or the price belongs to another item.
  for (int k = 0; k < 10; ++k) special("SP0001", (k * 5 + 22) % kItems, true, CaseCost((k * 5 + 22) % kItems) * 1.08);
  for (int k = 0; k < 8; ++k) special("SP0002", (k * 9 + 1) % kItems, false, 2.00);
  for (int k = 0; k < 6; ++k) special("SP0003", (k * 13 + 12) % kItems, true, CaseCost((k * 13 + 12) % kItems) * 1.05);

  // Cost-plus markups of a chain by category and of customers by product line.
  w.Section(CWhsMarkupDB::Def().tableNumber);
  // Used in two forms: a chain with a category, or a customer with a product line. The unused pair
  // stays empty. Categories and lines must be spelled as in Reference.
  auto markup = [&](const std::string& customer, const std::string& chain, const std::string& category,
                    const std::string& productLine, char type, double value) {
    CWhsMarkup r;
    r.CustomerNumber = customer;
    r.Chain = chain;
    r.Category = category;
    r.ProductLine = productLine;
    r.MarkupType = type;
    r.CostLetter = 'S';
    r.MarkupValue = static_cast<float>(value);
    r.StandardKeyFlag = true;
    // Asks for an explicit length, so the line reaches past offset 304, where the ten characters
    // of the date go.
    std::string text = w.Encode<CWhsMarkupDB>(r, 1 + 315);
    Put(text, 0, "A");
    Put(text, 304, kLongAgo);
    w.Line(text);
  };
  markup("", "LAKE", "DAIRY", "", 'M', 16.0);
  markup("", "LAKE", "FROZN", "", 'P', 20.0);
  markup(CustomerNo(20), "", "", "02", 'C', 4.50);
  markup(CustomerNo(30), "", "", "01", 'M', 18.0);

  w.Section(CDevCostDB::Def().tableNumber);
  for (int k = 0; k < 20; ++k) {
    const int item = (k * 19 + 6) % kItems;
    const double cost = CaseCost(item);
    CDevCost r;
    // 7 has no factor in common with 40, so the twenty records go to twenty different customers.
    r.CustomerNumber = CustomerNo((k * 7) % kCustomers);
    r.ItemNumber = ItemNo(item);
    r.UnitCode = "CS";
    r.DevSalesCost = static_cast<float>(cost * 0.92);
    r.DevOfficeCost = static_cast<float>(cost * 0.90);
    r.DevInvoiceCost = static_cast<float>(cost * 0.88);
    r.DealFlag = k % 4 == 0;
    // Every fourth record is a deal, with costs below the customer's own: 0.85 against 0.92 of the
    // case cost for sales. Without the flag the deal costs stay as the record starts.
    if (r.DealFlag) {
      r.DealSalesCost = static_cast<float>(cost * 0.85);
      r.DealOfficeCost = static_cast<float>(cost * 0.84);
      r.DealInvoiceCost = static_cast<float>(cost * 0.83);
    }
    w.Record<CDevCostDB>(r);
  }

  w.Section(CAllowanceDB::Def().tableNumber);
  for (int k = 0; k < 20; ++k) {
    CAllowance r;
    r.CustomerNumber = CustomerNo((k * 3 + 1) % kCustomers);
    r.ItemNumber = ItemNo((k * 23 + 8) % kItems);
    r.UnitCode = "CS";
    r.Amount = static_cast<float>(0.50 + 0.25 * (k % 4));
    w.Record<CAllowanceDB>(r);
  }

  w.Section(CManualPriceDB::Def().tableNumber);
  for (int k = 0; k < 12; ++k) {
    const int item = (k * 29 + 14) % kItems;
    CManualPrice r;
    r.CustomerNumber = CustomerNo(k * 3 % kCustomers);
    r.ItemNumber = ItemNo(item);
    r.UnitCode = "CS";
    r.MarkupType = "FMPC"[k % 4];
    // Follows the letters of "FMPC" by position: 'F' holds a full price, 'M' and 'P' hold 15.0,
    // and 'C' holds 3.00. Reordering the letters means reordering these cases.
    r.Amount = static_cast<float>(k % 4 == 0 ? CaseCost(item) * 1.15 : k % 4 == 3 ? 3.00 : 15.0);
    w.Record<CManualPriceDB>(r);
  }
}

// What each customer bought, and the guides made from it.
std::vector<int> Purchases(int c) {
  // Depends on c alone, so the history orders, the item history and the guides can each call it
  // and find the same item at the same position n. The step 13 has no factor in common with 392,
  // so no item repeats within these 18 to 27 steps and each list keeps at least 18 entries;
  // customer 1 starts with 37, 50, 63.
  std::vector<int> items;
  for (int k = 0; k < 18 + c % 10; ++k) {
    const int item = (c * 37 + k * 13) % kItems;
    bool seen = false;
    for (int x : items) seen = seen || x == item;
    if (!seen) items.push_back(item);
  }
  return items;
}

// The invoices the item history names: each customer's last invoice as a
// shipped order of the history, a line for each item it bought in the unit
// and quantity of its last sale, which a pickup is credited against.
std::string HistoryInvoice(int c) { return linefmt::Number("", 5100 + c * 4, 8); }
// Every fifth position goes by the each, provided the item is sold that way: customer 0 has item
// 52 at n = 4 and buys eaches, customer 1 has item 89 there and buys cases.
bool SoldByTheEach(size_t n, int i) { return HasEach(i) && n % 5 == 4; }
// The unit's cost and the price of the last sale of a customer's n-th item.
double UnitCost(int i, bool each) { return each ? CaseCost(i) / EachPerCase(i) : CaseCost(i); }
// 22 percent on the cost, which is a margin of about 18 percent of the price.
double LastPrice(int i, bool each) { return UnitCost(i, each) * 1.22; }
// From 1 to 4, depending on customer and position; the order lines, the order totals and the item
// history all take it from here.
int32_t LastQuantity(int c, size_t n) { return 1 + static_cast<int32_t>((c + n) % 4); }

void HistoryOrders(Writer& w) {
  const std::string shipped = Date(4, 28, 2026);
  w.Section(CHistOrderDB::kTableNumber);
  for (int c = 0; c < kCustomers; ++c) {
    COrder r;
    r.CustomerNumber = CustomerNo(c);
    r.CustomerName = CustomerName(c);
    r.Status = 'C';
    const std::vector<int> items = Purchases(c);
    // The totals are added up below, so they have to start from zero. They use the same quantity
    // and price functions as the lines, and so match the lines written in the next section.
    r.TotalPieces = 0;
    r.MerchandiseTotal = 0;
    r.TaxTotal = 0;
    for (size_t n = 0; n < items.size(); ++n) {
      const int i = items[n];
      const bool each = SoldByTheEach(n, i);
      r.TotalPieces += LastQuantity(c, n);
      r.MerchandiseTotal += LastQuantity(c, n) * LastPrice(i, each);
    }
    std::string line = w.Encode<CHistOrderDB>(r);
    // The invoice number is what joins an order to its lines: here it stands at offset 18, in the
    // lines at offset 0, nine wide in both.
    Put(line, 18, linefmt::W(HistoryInvoice(c), 9));
    Put(line, 287, shipped);
    w.Line(line);
  }
  w.Section(CHistOrderItemDB::kTableNumber);
  for (int c = 0; c < kCustomers; ++c) {
    const std::vector<int> items = Purchases(c);
    for (size_t n = 0; n < items.size(); ++n) {
      const int i = items[n];
      const bool each = SoldByTheEach(n, i);
      COrderItem r;
      r.LineNumber = static_cast<int32_t>(n + 1);
      r.Description = ItemName(i);
      r.Quantity = LastQuantity(c, n);
      r.ManualPrice = static_cast<float>(LastPrice(i, each));
      r.Cost = static_cast<float>(UnitCost(i, each));
      std::string line = w.Encode<CHistOrderItemDB>(r);
      Put(line, 0, linefmt::W(HistoryInvoice(c), 9));
      Put(line, 15, linefmt::W(ItemNo(i), 12));
      // Written with its blank, so that three columns are replaced whichever unit it is.
      Put(line, 89, each ? "EA " : "CS ");
      w.Line(line);
    }
  }
}

void History(Writer& w) {
  w.Section(CVelocityDB::Def().tableNumber);
  for (int c = 0; c < kCustomers; ++c) {
    const std::vector<int> items = Purchases(c);
    for (size_t n = 0; n < items.size(); ++n) {
      const int i = items[n];
      const bool each = SoldByTheEach(n, i);
      CVelocity r;
      r.CustomerNumber = CustomerNo(c);
      r.ItemNumber = ItemNo(i);
      // Unit, invoice, price, cost and quantity come from the same functions as the history order
      // line, so a purchase can be matched with the line it came from.
      r.UnitCode = each ? "EA" : "CS";
      r.LastInvoice = HistoryInvoice(c);
      r.Price = static_cast<float>(LastPrice(i, each));
      r.SalesmanCost = static_cast<float>(UnitCost(i, each));
      r.PriceCode = "MX";
      for (int k = 0; k < 6; ++k) r.WeeklyQuantities[k] = static_cast<int32_t>((c + n + k) % 4);
      r.YtdQuantity = static_cast<int32_t>(12 + (c * 3 + n) % 40);
      r.LastQuantity = LastQuantity(c, n);
      r.Active = true;
      std::string line = w.Encode<CVelocityDB>(r);
      // The remainder keeps the day between 1 and 28, which April has for any customer and
      // position.
      const std::string when = Date(4, 1 + static_cast<int>((c + n) % 28), 2026);
      Put(line, 115, when);
      Put(line, 125, when);
      w.Line(line);
    }
  }

  HistoryOrders(w);

  // Guides: one per customer for every fifth customer, one per chain, and
  // the distributor's own for everyone.
  w.Section(CGuideHdrDB::Def().tableNumber);
  struct Guide {
    std::string number;
    std::vector<int> items;
  };
  // Holds each guide's items until the headers are all written, since the lines of the guides
  // belong to a section of their own that comes after them.
  std::vector<Guide> guides;
  auto header = [&](const std::string& customer, const std::string& chain, const std::string& description,
                    std::vector<int> items) {
    CGuideHdr r;
    // The number is taken from the size before the guide is added, so the first is 1. The push at
    // the end is what moves the count on; without it the next guide would get the same number.
    r.GuideNumber = linefmt::Number("", static_cast<long>(guides.size()) + 1, 6);
    r.CustomerNumber = customer;
    r.Chain = chain;
    r.Description = description;
    w.Record<CGuideHdrDB>(r);
    guides.push_back({r.GuideNumber.str(), std::move(items)});
  };
  for (int c = 0; c < kCustomers; c += 5) {
    std::vector<int> items = Purchases(c);
    // Cuts the list to its first twelve. A shorter list would instead be filled up with zeros,
    // which are the index of a real item; the 18 or more purchases rule that out.
    items.resize(12);
    header(CustomerNo(c), "", "WEEKLY ORDER - " + CustomerName(c), items);
  }
  for (int ch = 0; ch < 3; ++ch) {
    std::vector<int> items;
    for (int k = 0; k < 15; ++k) items.push_back((ch * 53 + k * 11) % kItems);
    header("", kChains[ch].code, std::string(kChains[ch].name) + " STANDARD", items);
  }
  std::vector<int> all;
  for (int k = 0; k < 25; ++k) all.push_back((k * 15 + 2) % kItems);
  header("", "", "LAKESHORE BEST SELLERS", all);

  w.Section(CGuideItemDB::Def().tableNumber);
  for (const Guide& g : guides) {
    for (size_t n = 0; n < g.items.size(); ++n) {
      CGuideItem r;
      r.GuideNumber = g.number;
      r.Sequence = static_cast<int32_t>(n + 1);
      r.LineNumber = static_cast<int32_t>(n + 1);
      r.ItemNumber = ItemNo(g.items[n]);
      r.UnitCode = "CS";
      // No date: a dated guide line is one the customer retired, and the
      // order would leave it out.
      w.Line(w.Encode<CGuideItemDB>(r));
    }
  }
}

// The search words of the item descriptions: each word with the number of
// items that carry it, and each item filed under each of its words, as the
// host builds them for the price book's Find.
void Dictionary(Writer& w) {
  // The map sorts the words, so both sections come out in alphabetical order.
  std::map<std::string, std::vector<int>> words;
  for (int i = 0; i < kItems; ++i) {
    const std::string name = ItemName(i);
    for (size_t at = 0; at < name.size();) {
      // A last word has no blank after it; the minimum turns "not found" into the end of the name,
      // and the next start then lies past it and ends the loop. Names need single blanks, as a
      // double one would file the item under an empty word.
      const size_t end = std::min(name.find(' ', at), name.size());
      std::vector<int>& items = words[name.substr(at, std::min<size_t>(end - at, 20))];
      // Items are visited in rising order, so looking at the last entry is enough to keep an item
      // from being filed twice under one word.
      if (items.empty() || items.back() != i) items.push_back(i);
      at = end + 1;
    }
  }
  w.Section(CItemDictDB::Def().tableNumber);
  for (const auto& [word, items] : words) {
    CItemDict r;
    r.Word = word;
    // Equals the number of lookup lines the word gets below. BREAST occurs in two products with
    // seven grades each, so it counts 14.
    r.Number40 = static_cast<int32_t>(items.size());
    w.Record<CItemDictDB>(r);
  }
  w.Section(CItemLookupDB::Def().tableNumber);
  for (const auto& [word, items] : words)
    for (int i : items) w.Line("A" + W(word, 20) + W(ItemNo(i), 12) + "\n");
}

// The people mail can be written to.
void MailIds(Writer& w) {
  w.Section(CIdDB::Def().tableNumber);
  // Includes HOST and DEMO, the sender and the receiver of the messages in Mail.
  const std::pair<const char*, const char*> ids[] = {
      {"HOST", "Lakeshore Order Desk"},   {"DEMO", "Demo Representative"},
      {"JMARTIN", "Jane Martin, Sales Mgr"}, {"RPATEL", "Raj Patel, Credit"},
      {"TKOWALSKI", "Tom Kowalski, Warehouse"},
  };
  for (const auto& [id, name] : ids) {
    CId r;
    r.Id = id;
    r.Name = name;
    w.Record<CIdDB>(r);
  }
}

void Mail(Writer& w) {
  w.Section(21);
  struct Message {
    const char* id;
    const char* subject;
    const char* text;
  };
  // The literals are split after \xfe because a hex escape takes in all hex digits that follow:
  // joined to "Ask", the A would become part of the escape.
  const Message messages[] = {
      {"000000000000001", "WELCOME TO THE DEMO", "This laptop holds a demo distributor.\xfe" "Try a customer and an order."},
      {"000000000000002", "SPRING GRILLING SALE", "Special SP0001 runs all season.\xfe" "Ask your customers about it."},
  };
  for (const Message& m : messages) {
    std::string line = "I";
    // Each part is padded to its column width, so the text begins at a fixed place after the times
    // and the flag.
    line += W(m.id, 15) + W("HOST", 12) + W("DEMO", 12) + W(m.subject, 30);
    // The update lines' times are "mm/dd/yyhh:mm".
    line += W("04/30/2608:15", 16) + W("04/30/2608:15", 16) + "N";
    // A message takes two lines: the fixed columns with the text, then a line with the receiver.
    // The text marks its own line breaks with 0xFE, because a real one would end the first line
    // early.
    line += std::string(m.text) + "\n" + "DEMO\n";
    w.Line(line);
  }
}

}  // namespace

int FileVersion() { return kVersion; }

std::string UpdateFile() {
  Writer w;
  Control(w);
  Reference(w);
  Customers(w);
  Items(w);
  Dictionary(w);
  Prices(w);
  History(w);
  MailIds(w);
  Mail(w);
  // Out returns a reference, so without the move the whole text would be copied; the writer is not
  // used again.
  return std::move(w.Out());
}

}  // namespace demodata
