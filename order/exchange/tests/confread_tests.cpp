// The two confirmation readers over small reports written from the host's
// layouts (tests/conf), in LF and CR LF files; cut-off and malformed files
// are refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "confread.h"
#include "conftest.h"
#include "scratchtest.h"

namespace {

using conftest::Crlf;
using conftest::Fixture;

// Everything the readers fill, one text per record, so that a table of
// expected lines shows a wrong field at once.
std::vector<std::string> Summary(const CConfirmation& c) {
  std::vector<std::string> out;
  out.push_back("file [" + c.FileText.str() + "] date [" + c.DateText.str() + "] version [" + c.VersionText.str() +
                "] count [" + c.CountText.str() + "]");
  for (const COrderInfo& o : c.Orders) {
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, " %d %.2f %.2f %.2f %.2f", o.TotalPieces, o.TotalWeight, o.TotalTax,
                  o.SubTotal, o.Freight);
    out.push_back("order " + std::to_string(o.OrderIndex) + " [" + o.OrderNumber.str() + "] [" + o.RemoteOrderId.str() +
                  "] [" + o.Customer.str() + "] [" + o.Name.str() + "] [" + o.ShipDate.str() + "] [" +
                  o.DateCreated.str() + "] [" + o.SalesRep.str() + "] [" + o.OrderType.str() + "]" + numbers +
                  (o.NotProcessed ? " not processed" : ""));
  }
  for (const CErrorInfo& m : c.Messages)
    out.push_back("message " + std::to_string(m.OrderIndex) + " [" + m.OrderNumber.str() + "] [" + m.Text.str() +
                  "] [" + m.Seed.str() + "]");
  for (const CConfInfo& l : c.Lines) {
    char values[96];
    std::snprintf(values, sizeof values, " %.2f %.2f", l.HostQuantity, l.HostPrice);
    out.push_back("line " + std::to_string(l.OrderIndex) + " [" + l.OrderNumber.str() + "] " +
                  std::to_string(l.LineNumber) + " [" + l.Item.str() + "] [" + l.Unit.str() + "]" + values + " [" +
                  l.HostPriceCode.str() + "] [" + l.RemoteOrderId.str() + "]" + (l.InConfirmation ? " host" : "") +
                  (l.OnLaptop || l.Matched ? " laptop?" : ""));
  }
  return out;
}

using Lines = std::vector<std::string>;

// The text report: the CR of a CR LF file used to stay on every line, so
// that the 14 characters taken as the order key ended in CR (every order
// UNKNOWN on matching) and the price codes carried it. Both files now read
// the same: the header, the messages of each order, the fixed columns of
// its lines with '-' in column 33 or 43 making the number negative, the
// second order keeping the first one's name (no "Name:" line after the
// lines), and the order listed as loading but never processed at the end.
TEST(TextReport, LfAndCrlfFilesReadAlikeEveryField) {
  const Lines expected = {
      "file [] date [06/15/24 10:30:15] version [] count []",
      "order 0 [000123] [20240614093000] [300001] [Harbor Street Deli] [06/17/2024] [] [] [] 0 0.00 0.00 0.00 0.00",
      "order 1 [000124] [20240614101500] [300002] [Harbor Street Deli] [06/18/2024] [] [] [] 0 0.00 0.00 0.00 0.00",
      "order 2 [UNKNOWN0] [20240614110000] [UNKNOWN] [] [] [] [] [] 0 0.00 0.00 0.00 0.00 not processed",
      "message 0 [000123] [Item PLAIN0000001 was substituted] []",
      "message 0 [000123] [Credit limit exceeded] []",
      "message 2 [UNKNOWN0] [Order Not Processed] []",
      "line 0 [000123] 1 [PLAIN0000001] [CAS] 2.00 13.33 [P2] [] host",
      "line 0 [000123] 2 [MATRIX100001] [CAS] 1.00 12.00 [MN] [] host",
      "line 0 [000123] 3 [DEVCOST00001] [CAS] -1.00 10.67 [P2] [] host",
      "line 1 [000124] 1 [SPECIAL00001] [CAS] 3.00 8.25 [FP] [] host",
  };
  const std::string lf = Fixture("report.txt");
  ASSERT_FALSE(lf.empty());
  for (const std::string& file : {lf, Crlf(lf)}) {
    SCOPED_TRACE(file.find('\r') == std::string::npos ? "LF" : "CR LF");
    CConfirmation c;
    ASSERT_EQ(ReadTextConfirmation(file, c), ConfReadResult::kOk);
    EXPECT_EQ(Summary(c), expected);
  }
}

// Lines of odd shape inside a whole report: a line item shorter than its
// columns reads as blanks and zeros, a negative price is marked in column
// 43, an empty header field is empty, and a line of any length is read.
TEST(TextReport, ShortLongAndSignedLinesInsideAWholeReport) {
  const std::string report =
      "**********\n"
      "Remote Order ID: 12345\n"
      "Customer:\n"
      "Order Number: 9\n"
      "**--**--**\n"
      "*-*-*-*-*-\n"
      "  7  ABC\n"
      "  8  CREDIT000001 EA         1.00      4.50- CR\n" +
      std::string(600, 'x') +
      "\n"
      "Processing Complete\n";
  CConfirmation c;
  ASSERT_EQ(ReadTextConfirmation(report, c), ConfReadResult::kOk);
  const Lines expected = {
      "file [] date [] version [] count []",
      "order 0 [9] [12345] [      ] [] [] [] [] [] 0 0.00 0.00 0.00 0.00",
      "line 0 [9] 7 [ABC         ] [   ] 0.00 0.00 [] [] host",
      "line 0 [9] 8 [CREDIT000001] [EA ] 1.00 -4.50 [CR] [] host",
      "line 0 [9] 0 [XXXXXXXXXXXX] [XXX] 0.00 0.00 [" + std::string(555, 'x') + "] [] host",
  };
  EXPECT_EQ(Summary(c), expected);
}

// A report cut off before its "Processing Complete" line would confirm its
// last order with half its lines and call the orders after it unprocessed:
// it is refused, and the confirmation stays empty.
TEST(TextReport, CutOffReportIsRefusedWhole) {
  const std::string report = Fixture("report.txt");
  const struct {
    const char* what;
    const char* cutBefore;
  } cases[] = {
      {"inside an order's header", "Order Number: 000123"},
      {"among the messages", "**--**--**"},
      {"among the lines", "  2  MATRIX"},
      {"in the middle of a line", "0     12.00"},
      {"before its last line", "Processing Complete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t at = report.find(c.cutBefore);
    ASSERT_NE(at, std::string::npos);
    for (const std::string& file : {report.substr(0, at), Crlf(report.substr(0, at))}) {
      CConfirmation conf;
      conf.FileText = "left over";
      CString problem;
      EXPECT_EQ(ReadTextConfirmation(file, conf, &problem), ConfReadResult::kIncomplete);
      EXPECT_TRUE(conf.Orders.empty() && conf.Lines.empty() && conf.Messages.empty() && conf.FileText.IsEmpty());
      EXPECT_FALSE(problem.IsEmpty());
    }
  }
}

// The XML confirmation: every attribute of the four elements, in document
// order; an "<Order>" without a blank after its name is not an order, so
// the item inside it is the second line of the order before; an "Item"
// closed by "/>" does not swallow the elements after it; entities are
// decoded; other elements are ignored. LF and CR LF alike.
TEST(XmlConfirmation, LfAndCrlfFilesReadAlikeEveryAttribute) {
  const Lines expected = {
      "file [CONF0615.XML] date [06/15/2024 10:30:15] version [404] count [2 Orders Confirmed\n1 Pickups Confirmed]",
      "order 0 [000123] [LAPTOP07 20240614093000] [300001] [Harbor Street Deli & Grill] [06/17/2024] "
      "[06/14/2024 09:30:00] [12] [R] 3 41.50 2.14 38.66 0.00",
      "order 1 [000124] [LAPTOP07 20240614101500] [300002] [] [06/18/2024] [] [] [] 0 0.00 0.00 0.00 0.00",
      "message 0 [000123] [Item PLAIN0000001 was substituted] [W1]",
      "line 0 [000123] 1 [PLAIN0000001] [CAS] 2.00 13.33 [P2] [20240614093000] host",
      "line 0 [000123] 2 [MATRIX100001] [CAS] 1.00 12.00 [MN] [] host",
      "line 0 [000123] 3 [DEVCOST00001] [CAS] -1.00 10.67 [P2] [] host",
      "line 1 [000124] 1 [SPECIAL00001] [CAS] 3.00 8.25 [FP] [] host",
      "line 1 [000124] 2 [NOTANORDER01] [CAS] 1.00 1.50 [P2] [] host",
  };
  const std::string lf = Fixture("report.xml");
  ASSERT_FALSE(lf.empty());
  for (const std::string& file : {lf, Crlf(lf)}) {
    SCOPED_TRACE(file.find('\r') == std::string::npos ? "LF" : "CR LF");
    CConfirmation c;
    CString problem;
    ASSERT_EQ(ReadXmlConfirmation(file, c, &problem), ConfReadResult::kOk) << problem.str();
    EXPECT_EQ(Summary(c), expected);
  }
}

// Which start tags count, as the laptop has always read these files.
TEST(XmlConfirmation, TakesTheElementsTheLaptopAlwaysTook) {
  const struct {
    const char* what;
    const char* xml;
    std::vector<std::string> orders;  // order numbers
    const char* count;
  } cases[] = {
      {"a blank after the name",
       "<?xml version=\"1.0\"?>\n<Confirmation>\n<Order orderNumber=\"1\"/></Confirmation>\n",
       {"1"},
       ""},
      {"the line's end after the name", "<?xml version=\"1.0\"?>\n<Order\n orderNumber=\"2\"\n></Order>\n", {"2"}, ""},
      {"a CR LF after the name", "<?xml version=\"1.0\"?>\r\n<Order\r\n orderNumber=\"3\"></Order>\r\n", {"3"}, ""},
      {"a tab after the name", "<?xml version=\"1.0\"?>\n<Order\torderNumber=\"4\"></Order>\n", {}, ""},
      {"'/>' right after the name",
       "<?xml version=\"1.0\"?>\n<R>\n<Order/>\n<Order orderNumber=\"5\" /></R>\n",
       {"5"},
       ""},
      {"a start tag on the first line",
       "<Confirmation numOrders=\"9\"><Order orderNumber=\"6\"/>\n</Confirmation>\n",
       {},
       ""},
      {"a document on one line", "<Order orderNumber=\"7\"/>", {}, ""},
      {"numPickups before numOrders leaves only the orders line",
       "<?xml version=\"1.0\"?>\n<Confirmation numPickups=\"1\" numOrders=\"2\"/>\n",
       {},
       "2 Orders Confirmed"},
      {"numOrders keeps the pickups line it finds",
       "<?xml version=\"1.0\"?>\n<R>\n<Confirmation numOrders=\"3\" numPickups=\"1\"/>\n"
       "<Confirmation numOrders=\"5\"/></R>\n",
       {},
       "5 Orders Confirmed\n1 Pickups Confirmed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CConfirmation conf;
    CString problem;
    ASSERT_EQ(ReadXmlConfirmation(c.xml, conf, &problem), ConfReadResult::kOk) << problem.str();
    std::vector<std::string> numbers;
    for (const COrderInfo& o : conf.Orders) numbers.push_back(o.OrderNumber.str());
    EXPECT_EQ(numbers, c.orders);
    EXPECT_EQ(conf.CountText, c.count);
  }
}

// A second "Confirmation" empties the lists: an item after it belongs to
// no earlier order (it used to name an order index the list no longer
// had).
TEST(XmlConfirmation, ConfirmationElementStartsAfresh) {
  CConfirmation conf;
  ASSERT_EQ(
      ReadXmlConfirmation("<?xml version=\"1.0\"?>\n<R>\n<Order orderNumber=\"1\" />\n<Order orderNumber=\"2\" />\n"
                          "<Confirmation file=\"B\" />\n<Item itemNum=\"X\" />\n</R>\n",
                          conf),
      ConfReadResult::kOk);
  EXPECT_TRUE(conf.Orders.empty());
  ASSERT_EQ(conf.Lines.size(), 1u);
  EXPECT_EQ(conf.Lines[0].OrderIndex, 0);
  EXPECT_EQ(conf.Lines[0].OrderNumber, "");
  EXPECT_EQ(conf.Lines[0].LineNumber, 1);
}

// XML that is not well-formed, or stops early, was read as far as it went;
// now it is a failed file and nothing of it is kept.
TEST(XmlConfirmation, MalformedOrCutOffDocumentIsAFailedFile) {
  const std::string whole = Fixture("report.xml");
  const struct {
    const char* what;
    std::string xml;
    ConfReadResult result;
  } cases[] = {
      {"cut off in an order", whole.substr(0, whole.find("<Order seed=\"LAPTOP07 20240614101500\"")),
       ConfReadResult::kIncomplete},
      {"cut off in a start tag", whole.substr(0, whole.find("qtyShip=\"3\"")), ConfReadResult::kIncomplete},
      {"empty", "", ConfReadResult::kIncomplete},
      {"a value without quotes", "<?xml version=\"1.0\"?>\n<Confirmation>\n<Order orderNumber=1/>\n</Confirmation>\n",
       ConfReadResult::kMalformed},
      {"an end tag that closes another element", "<?xml version=\"1.0\"?>\n<Confirmation>\n<Order >\n</Item>\n",
       ConfReadResult::kMalformed},
      {"two top-level elements", "<?xml version=\"1.0\"?>\n<Confirmation/>\n<Order orderNumber=\"1\" />\n",
       ConfReadResult::kMalformed},
      {"a bare ampersand", "<?xml version=\"1.0\"?>\n<Order name=\"A & B\" />\n", ConfReadResult::kMalformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CConfirmation conf;
    CString problem;
    EXPECT_EQ(ReadXmlConfirmation(c.xml, conf, &problem), c.result);
    EXPECT_TRUE(conf.Orders.empty() && conf.Lines.empty() && conf.Messages.empty());
    EXPECT_NE(problem.Find("line "), -1) << problem.str();
  }
}

// The host's older systems write Windows-1252 without saying so: such a
// file reads as the suite's text, and a UTF-8 file as UTF-8.
TEST(XmlConfirmation, Windows1252AndUtf8NamesReadAsTheSuitesText) {
  for (const char* xml :
       {"<?xml version=\"1.0\"?>\n<Order name=\"Caf\xe9 M\xfcller\" />\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Order name=\"Caf\xc3\xa9 M\xc3\xbcller\" />\n"}) {
    CConfirmation conf;
    ASSERT_EQ(ReadXmlConfirmation(xml, conf), ConfReadResult::kOk);
    ASSERT_EQ(conf.Orders.size(), 1u);
    EXPECT_EQ(conf.Orders[0].Name, "Caf\xe9 M\xfcller");
  }
}

TEST(XmlConfirmation, DatesAreRearranged) {
  EXPECT_EQ(XmlDateText("2024-06-15T10:30:15"), "06/15/2024 10:30:15");
  EXPECT_EQ(XmlDateText("2024-06-15"), "06/15/2024");
  EXPECT_EQ(XmlDateText("garbage"), "//garbage");
  EXPECT_EQ(XmlConfirmationDate(Fixture("report.xml")), "2024-06-15T10:30:15");
  EXPECT_EQ(XmlConfirmationDate("<?xml version=\"1.0\"?>\n<Order/>\n"), "");
}

class ConfirmationFile : public testsupport::ScratchTest {
 protected:
  static void Write(const std::string& path, const std::string& bytes) { conftest::WriteFile(path, bytes); }
};

// The reader follows the remote name, in either case; the text report
// names its local path as the file; a file that is not there, or a path of
// the list that leads out of the database folder, is reported and leaves
// the confirmation empty.
TEST_F(ConfirmationFile, ReaderByRemoteNameAndFailuresReported) {
  Write("CONFS/CONF.001", Fixture("report.txt"));
  Write("CONFS/CONF.002", Fixture("report.xml"));
  CConfirmation c;
  ASSERT_EQ(ReadConfirmationFile("CONFS\\CONF.001", "CONF0615.TXT", c), ConfReadResult::kOk);
  EXPECT_EQ(c.FileText, "CONFS\\CONF.001");
  EXPECT_EQ(c.Orders.size(), 3u);
  ASSERT_EQ(ReadConfirmationFile("CONFS\\CONF.002", "conf0615.xml", c), ConfReadResult::kOk);
  EXPECT_EQ(c.FileText, "CONF0615.XML");
  // The XML read as a text report finds nothing.
  ASSERT_EQ(ReadConfirmationFile("CONFS\\CONF.002", "CONF0615.TXT", c), ConfReadResult::kOk);
  EXPECT_TRUE(c.Orders.empty());

  CString problem;
  EXPECT_EQ(ReadConfirmationFile("CONFS\\CONF.404", "X.TXT", c, &problem), ConfReadResult::kCannotOpen);
  EXPECT_EQ(problem, "The confirmation file CONFS\\CONF.404 cannot be opened.\nNothing was marked from it.");
  Write("outside.txt", Fixture("report.txt"));
  EXPECT_EQ(ReadConfirmationFile("CONFS\\..\\outside.txt", "X.TXT", c, &problem), ConfReadResult::kCannotOpen);
  EXPECT_EQ(ReadConfirmationFile("/etc/passwd", "X.TXT", c, &problem), ConfReadResult::kCannotOpen);
  EXPECT_TRUE(c.Orders.empty());

  Write("CONFS/CONF.003", Fixture("report.xml").substr(0, 300));
  EXPECT_EQ(ReadConfirmationFile("CONFS\\CONF.003", "C.XML", c, &problem), ConfReadResult::kIncomplete);
  EXPECT_EQ(problem.Find("The confirmation file CONFS\\CONF.003 ends too soon (line "), 0) << problem.str();
}

}  // namespace
