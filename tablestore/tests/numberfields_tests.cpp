// Number fields of update lines that hold no number their member can take:
// "NAN", "INF", a value beyond a float or an integer. Each makes its line a
// format error, as a line of the wrong length is; converting it would be
// undefined (the sanitizer tree checks float casts). Their neighbours that
// do fit are stored.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "customer.h"
#include "item.h"
#include "sample_table.h"
#include "tabledef.h"
#include "testdb.h"

namespace {

using NumberFields = DbFolderTest;

// A sample line (version 0x300): code, description, quantity (a 32-bit
// integer, six wide with its sign), price (a float, eleven wide), a flag.
std::string SampleLine(const std::string& quantity, const std::string& price) {
  return "AB" + W("Desc", 10) + W(quantity, 5) + " " + W(price, 10) + " Y\n";
}

}  // namespace

// Through the engine every declared table shares.
TEST_F(NumberFields, ANumberItsMemberCannotTakeIsAFormatErrorOfTheLine) {
  struct Case {
    const char* quantity;
    const char* price;
    bool stored;
  };
  const Case cases[] = {
      {"NAN", "1", false},
      {"INF", "1", false},
      {"-INF", "1", false},
      {"1E99", "1", false},
      {"1E10", "1", false},
      {"nan", "1", false},
      {"1", "NAN", false},
      {"1", "INFINITY", false},
      {"1", "1E99", false},
      {"1", "-3.5E38", false},
      {"1", "1E39", false},
      {"1", "-nan", false},
      // Neighbours that fit: stored.
      {"1E9", "3.4E38", true},
      {"99999", "-3.4E38", true},
      {"0", "1E-50", true},
      {"12", "12.50", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quantity) + " / " + c.price);
    std::remove("SAMPLE.DB");
    CSampleDB db;
    ASSERT_EQ(db.CreateTable("SAMPLE.DB"), 0);
    UpdateFile f;
    const uint32_t start = f.Section(99, 0x300);
    f.Line(SampleLine(c.quantity, c.price));
    const std::vector<std::string> messages = RunImport(db, f.Write(), start, 0x300);
    CSample out;
    if (c.stored) {
      EXPECT_TRUE(messages.empty());
      ASSERT_EQ(db.GetRecord(out, "AB"), 0);
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{"Invalid Record Format at offset " + std::to_string(start + 31)});
      EXPECT_EQ(db.GetRecordCount(), 0);
    }
  }
}

// The tables with import lines of their own: ITEM.DB and CUST.DB.
TEST_F(NumberFields, ItemAndCustomerLinesWithoutANumberAreFormatErrors) {
  struct Case {
    const char* name;
    int tableNumber;
    int version;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    std::string line;
  };
  auto item = [](int at, const std::string& text) {
    std::string line(368, ' ');
    line.replace(143, 12, "ITEM00000001");
    line.replace(static_cast<size_t>(at), text.size(), text);
    return line + "\n";
  };
  auto customer = [](int at, const std::string& text) {
    std::string line(622, ' ');
    line.replace(237, 6, "AB0001");
    line.replace(static_cast<size_t>(at), text.size(), text);
    return line + "\n";
  };
  const Case cases[] = {
      {"item pallets NAN", 4, 0x300, [] { return std::make_unique<CItemDB>(); }, item(32, "  NAN ")},
      {"item pallets 1E99", 4, 0x300, [] { return std::make_unique<CItemDB>(); }, item(32, " 1E99 ")},
      {"item quantity INF", 4, 0x300, [] { return std::make_unique<CItemDB>(); }, item(0, "       INF ")},
      {"item quantity 1E99", 4, 0x300, [] { return std::make_unique<CItemDB>(); }, item(0, "      1E99 ")},
      {"customer amount NAN", 3, 0x309, [] { return std::make_unique<CCustomerDB>(); }, customer(75, "       NAN ")},
      {"customer amount 1E99", 3, 0x309, [] { return std::make_unique<CCustomerDB>(); }, customer(75, "      1E99 ")},
      {"customer days INF", 3, 0x309, [] { return std::make_unique<CCustomerDB>(); }, customer(215, "  INF ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CBtrieveDB> t = c.make();
    RecMgrDeleteFile(t->GetFileName());
    ASSERT_EQ(t->CreateTable(t->GetFileName()), 0);
    UpdateFile f;
    const uint32_t start = f.Section(c.tableNumber, c.version);
    f.Line(c.line);
    const std::vector<std::string> messages = RunImport(*t, f.Write(), start, c.version);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Invalid Record Format at offset ", 0), 0u) << messages[0];
    EXPECT_EQ(t->GetRecordCount(), 0);
  }
}

// A number field reads as strtod reads its text in the C locale, the sign
// character at its end included: the plain numbers the host sends most are
// read without strtod and must give the same double, to the last bit.
TEST(NumberFieldText, ReadsAsStrtodReadsIt) {
  const char* const texts[] = {"     12.50 ",
                               "    -12.50 ",
                               "         0-",
                               "      1234-",
                               "       -0  ",
                               "        1. ",
                               "        .5 ",
                               "  +7.125   ",
                               "0.1        ",
                               " 1.10      ",
                               "3.33       ",
                               "1234.57    ",
                               "999999999999999 ",
                               "1234567890123456 ",
                               "0.0000000000000000000001 ",
                               "0.00000000000000000000001 ",
                               "  1e5      ",
                               "     12 3  ",
                               "    1.2.3  ",
                               "           ",
                               "    .      ",
                               "   -       ",
                               "    0x1A   ",
                               "  nan      "};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const int width = static_cast<int>(std::strlen(text));
    const std::string digits(text, static_cast<size_t>(width - 1));
    double expected = std::strtod(digits.c_str(), nullptr);
    if (text[width - 1] == '-') expected = -expected;
    const double got = tbl::ParseSignedNumber(text, width);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got));
    } else {
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " against " << expected;
    }
  }
}
