// Opening a confirmation for review: a confirmation of 500 orders of 40
// lines, in text and in XML, read whole and matched against the laptop's
// 500 orders in ORDER.DB (ReadConfirmationFile and MatchConfirmation, as
// the review runs them), against the same file read into memory and split
// into its fields with plain string functions (text) or parsed with
// QXmlStreamReader alone (XML). The laptop's orders are confirmed already,
// as on every review after the first, so that each repetition does the
// same work. Also times our readers alone. Prints the medians and ratios.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_common.h"
#include "confmatch.h"
#include "confread.h"
#include "orders.h"
#include "transaction.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOrders = 500;
constexpr int kLines = 40;

void Fail(const std::string& what) {
  std::fprintf(stderr, "confirm_bench: %s\n", what.c_str());
  std::exit(1);
}

// Gives 14 characters, ten fixed digits and the order in four, so order 7 has "20240614090007".
// PeerText cuts exactly the last 14 characters of a line to get it back, so the width must not
// change.
std::string Key(int order) {
  char key[16];
  std::snprintf(key, sizeof key, "2024061409%04d", order);
  return key;
}
std::string Item(int order, int line) {
  char item[16];
  std::snprintf(item, sizeof item, "%-12d", 200000 + (order * 7 + line * 13) % 5000);
  return item;
}
// Customers repeat after 300 orders: orders 0 and 300 both belong to 100100.
std::string Customer(int order) { return std::to_string(100100 + order % 300); }

// The laptop's orders: 40 lines each, every tenth line with its own price.
void MakeOrders() {
  COrderDB orders;
  COrderItemDB items;
  if (orders.CreateTable("ORDER.DB") != 0 || items.CreateTable("ORDRITEM.DB") != 0) Fail("create the order tables");
  if (orders.Open() != 0) Fail("open ORDER.DB");
  // One transaction spans all 500 orders and their 20,000 lines, so there is a single commit at
  // the end instead of one for each record.
  CTableTransaction transaction(orders);
  if (transaction.Status() != 0) Fail("open ORDER.DB");
  for (int o = 0; o < kOrders; ++o) {
    COrder order;
    order.Number = o + 1;
    order.OrderKey = order.DateKey = Key(o);
    order.CustomerNumber = Customer(o);
    order.Status = 'P';
    // The same number both reports give as the order number, 700000 for order 0, so the laptop's
    // order already carries its confirmation.
    order.ConfirmationReference = std::to_string(700000 + o);
    if (orders.AddOrder(order, kLines, 1000.0, 0.0, 0.0, 0.0, 0.0, false) != 0) Fail("add an order");
    for (int l = 0; l < kLines; ++l) {
      COrderItem line;
      // Twelve characters of item and three of unit make the key, so the padding from Item
      // matters.
      line.ItemKey = Item(o, l) + "CS ";
      line.Quantity = 1 + l % 4;
      line.ManualPrice = l % 10 == 0 ? 12.5f + static_cast<float>(l) : -1.0f;
      line.ManualPriceCode = l % 10 == 0 ? "MN  " : "";
      if (orders.AddOrderItem(order, line) != 0) Fail("add an order line");
    }
  }
  if (transaction.Commit() != 0) Fail("commit the orders");
}

// The host's view of the same orders: the last two laptop lines dropped,
// one line added, every fifth quantity cut by one.
struct HostLine {
  std::string item;
  int quantity;
  double price;
  const char* code;
};
std::vector<HostLine> HostLines(int o) {
  std::vector<HostLine> lines;
  for (int l = 0; l < kLines - 2; ++l)
    lines.push_back({Item(o, l), 1 + l % 4 - (l % 5 == 0 ? 1 : 0), 10.0 + (l % 17) * 1.25, l % 10 ? "P2" : "MN"});
  lines.push_back({Item(o, 99), 2, 7.95, "P1"});
  return lines;
}

// Both the markers and the columns written here are what PeerText relies on; a change to either
// has to be made in both places.
std::string TextReport() {
  std::string s = "HOST ORDER LOAD REPORT\r\nStarted at: 06/15/24 10:30:15\r\n";
  for (int o = 0; o < kOrders; ++o) s += "Loading: LAPTOP07 " + Key(o) + "\r\n";
  char line[160];
  for (int o = 0; o < kOrders; ++o) {
    // The row of ten stars closes the previous order's lines, and "*-*-*-*-*-" opens this order's.
    s += "**********\r\nRemote Order ID: LAPTOP07 " + Key(o) + "\r\nCustomer: " + Customer(o) +
         "\r\nBillTo: " + Customer(o) + "\r\nName: Customer " + Customer(o) +
         "\r\nShip Date: 06/17/2024\r\nOrder Number: " + std::to_string(700000 + o) +
         "\r\nLine 3 shipped short\r\n**--**--**\r\n*-*-*-*-*-\r\n"
         "LINE ITEM          UNIT    QUANTITY    PRICE  CODE\r\n---- ----\r\n";
    int n = 0;
    for (const HostLine& l : HostLines(o)) {
      // The columns start at 0 for the line number, 5 for the item, 18 for the unit, 24 for the
      // quantity, 35 for the price and 45 for the code.
      std::snprintf(line, sizeof line, "%3d  %-12.12s %-3.3s   %9.2f  %8.2f  %s\r\n", ++n, l.item.c_str(), "CS",
                    static_cast<double>(l.quantity), l.price, l.code);
      s += line;
    }
  }
  return s + "Processing Complete\r\n";
}

// Carries the same orders and host lines as the text report, so the two formats give the matching
// the same work.
std::string XmlReport() {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Confirmation file=\"CONF0615.XML\" numOrders=\"" +
                  std::to_string(kOrders) +
                  "\" numPickups=\"0\" date=\"2024-06-15T10:30:15\" softwareVersion=\"1028\">\n";
  char line[200];
  for (int o = 0; o < kOrders; ++o) {
    s += "  <Order seed=\"LAPTOP07 " + Key(o) + "\" orderNumber=\"" + std::to_string(700000 + o) + "\" customer=\"" +
         Customer(o) +
         "\" totalPcs=\"95\" totalWt=\"512.5\" totalTax=\"0\" subTotal=\"1000.00\" freight=\"0\" "
         "salesrep=\"12\" type=\"R\" name=\"Customer " +
         Customer(o) +
         "\" dateCreated=\"2024-06-14T09:30:00\" shipDate=\"2024-06-17\">\n"
         "    <Warning text=\"Line 3 shipped short\" seed=\"W1\"/>\n";
    for (const HostLine& l : HostLines(o)) {
      std::snprintf(
          line, sizeof line,
          "    <Item itemNum=\"%s\" unit=\"CS\" seed=\"%s\" qtyShip=\"%d\" price=\"%.2f\" priceCode=\"%s\"/>\n",
          l.item.c_str(), Key(o).c_str(), l.quantity, l.price, l.code);
      s += line;
    }
    s += "  </Order>\n";
  }
  return s + "</Confirmation>\n";
}

// The peer of the text reader: the file read into memory, split into lines
// and the lines of the orders into their fields, with plain string
// functions.
struct PeerLine {
  long number;
  std::string item, unit, code;
  double quantity, price;
};
// Returns the order keys and lines found together: 500 + 500 * 39 = 20,000 for the generated
// report, which main checks before timing.
size_t PeerText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> keys;
  std::vector<PeerLine> lines;
  const char* p = bytes.c_str();
  const char* const end = p + bytes.size();
  std::string line;
  bool inLines = false;
  while (p < end) {
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    // A last line without a newline runs to the end of the bytes; p then steps past end and the
    // loop stops.
    if (!eol) eol = end;
    line.assign(p, static_cast<size_t>(eol - p));
    p = eol + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::strncmp(line.c_str(), "Remote Order ID:", 16) == 0) {
      keys.push_back(line.size() > 14 ? line.substr(line.size() - 14) : line);
    } else if (std::strncmp(line.c_str(), "*-*-*-*-*-", 10) == 0) {
      inLines = true;
    } else if (std::strncmp(line.c_str(), "**********", 10) == 0) {
      inLines = false;
    } else if (inLines && line.size() > 45 && std::strncmp(line.c_str(), "LINE ITEM", 9) != 0) {
      // Fixed offsets of the report's columns. The length test drops the dashes and the closing
      // line, but the heading is 50 characters long and has to be excluded by its text. strtod
      // skips the leading blanks and stops at the blank after the number.
      lines.push_back({std::strtol(line.c_str(), nullptr, 10), line.substr(5, 12), line.substr(18, 3), line.substr(45),
                       std::strtod(line.c_str() + 24, nullptr), std::strtod(line.c_str() + 35, nullptr)});
    }
  }
  return keys.size() + lines.size();
}

// The peer of the XML reader: the document parsed by QXmlStreamReader
// alone, every attribute of every element looked at.
size_t PeerXml(const char* path) {
  QFile file(QString::fromUtf8(path));
  if (!file.open(QIODevice::ReadOnly)) Fail("open the XML file");
  const QByteArray bytes = file.readAll();
  QXmlStreamReader reader(bytes);
  // Adding up the value lengths makes the loop fetch each attribute, and returning the sum keeps
  // the work from being optimized away.
  size_t seen = 0;
  while (!reader.atEnd())
    if (reader.readNext() == QXmlStreamReader::StartElement)
      for (const QXmlStreamAttribute& a : reader.attributes()) seen += static_cast<size_t>(a.value().size());
  // The loop also ends on a parse error, so only this test tells a broken document from a finished
  // one.
  if (reader.hasError()) Fail("the XML file is not well-formed");
  return seen;
}

// Ours: what the review does before it shows the first order.
size_t Ours(const char* localPath, const char* remoteName, bool match) {
  // A new confirmation for each call, so no pass finds the orders or lines of an earlier one.
  CConfirmation conf;
  if (ReadConfirmationFile(localPath, remoteName, conf) != ConfReadResult::kOk) Fail("our reader refused the file");
  if (match) MatchConfirmation(conf);
  return conf.Lines.size();
}

// The lambda captures by value because the benchmarks run long after this call has returned; the
// names and paths passed in are string literals, which outlive it.
void Register(const char* name, size_t (*fn)(const char*, const char*, bool), const char* path, const char* remote,
              bool match) {
  bench::RegisterPass(
      name,
      [=](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(fn(path, remote, match));
      },
      static_cast<int64_t>(kOrders) * kLines);
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/confirm-bench-XXXXXX";
  if (!mkdtemp(pattern)) Fail("make a scratch folder");
  // The tables and the CONFS folder are named relative to the current directory, so this must come
  // before anything is created.
  QDir::setCurrent(QString::fromUtf8(pattern));
  MakeOrders();
  fs::create_directory("CONFS");
  // The temporary stream closes at the end of the statement, so the report is complete on disk
  // before it is read.
  std::ofstream("CONFS/CONF.001", std::ios::binary) << TextReport();
  std::ofstream("CONFS/CONF.002", std::ios::binary) << XmlReport();

  // Both sides see the whole file; ours pairs every laptop line.
  {
    CConfirmation text, xml;
    if (ReadConfirmationFile("CONFS\\CONF.001", "C.TXT", text) != ConfReadResult::kOk ||
        ReadConfirmationFile("CONFS\\CONF.002", "C.XML", xml) != ConfReadResult::kOk)
      Fail("our readers refused the files");
    MatchConfirmation(text);
    MatchConfirmation(xml);
    // Each order should end with 41 lines: its 40 laptop lines, two of them without a host line,
    // and the one only the host has. That makes 20,500; an unpaired line would appear twice and
    // raise the count.
    const size_t expected = static_cast<size_t>(kOrders) * (kLines + 1);
    if (text.Lines.size() != expected || xml.Lines.size() != expected) Fail("the matching did not pair the lines");
    for (const COrderInfo& o : text.Orders)
      if (o.RemoteOrderId == "UNKNOWN") Fail("an order was not found");
    if (PeerText("CONFS/CONF.001") != static_cast<size_t>(kOrders) * kLines) Fail("the text peer missed lines");
  }

  Register("OursTextReadAndMatch", Ours, "CONFS\\CONF.001", "C.TXT", true);
  bench::RegisterPass(
      "PeerTextSplit",
      [](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(PeerText("CONFS/CONF.001"));
      },
      static_cast<int64_t>(kOrders) * kLines);
  Register("OursXmlReadAndMatch", Ours, "CONFS\\CONF.002", "C.XML", true);
  bench::RegisterPass(
      "PeerXmlStreamReader",
      [](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(PeerXml("CONFS/CONF.002"));
      },
      static_cast<int64_t>(kOrders) * kLines);
  // These leave out the matching, and are set against the same peer times as the full runs, so the
  // difference between the two ratios is the cost of matching.
  Register("OursTextReadOnly", Ours, "CONFS\\CONF.001", "C.TXT", false);
  Register("OursXmlReadOnly", Ours, "CONFS\\CONF.002", "C.XML", false);

  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);
  // The ratio is peer time over ours, so higher is better: 20 ms against a peer's 15 ms gives
  // 0.75. The names must be those registered above, since an unknown name reads as 0 and prints
  // nothing.
  const auto line = [&](const char* what, const char* ours, const char* peer) {
    const double o = reporter.Time(ours), p = reporter.Time(peer);
    if (o > 0 && p > 0)
      std::printf("%-28s ours %7.1f ms, peer %7.1f ms, speed ratio %.2f (goal: at least 0.7)\n", what, o, p, p / o);
  };
  std::printf("Confirmation: %d orders of %d lines; text %ju bytes, XML %ju bytes\n", kOrders, kLines,
              static_cast<uintmax_t>(fs::file_size("CONFS/CONF.001")),
              static_cast<uintmax_t>(fs::file_size("CONFS/CONF.002")));
  line("Text, read and matched:", "OursTextReadAndMatch", "PeerTextSplit");
  line("XML, read and matched:", "OursXmlReadAndMatch", "PeerXmlStreamReader");
  line("Text, read only:", "OursTextReadOnly", "PeerTextSplit");
  line("XML, read only:", "OursXmlReadOnly", "PeerXmlStreamReader");
  // Leaves the scratch folder before it is deleted, so the process does not stand in a removed
  // directory.
  QDir::setCurrent(QDir::tempPath());
  // With an error code remove_all reports a failed removal there instead of throwing, so the
  // results already printed still end with 0.
  std::error_code ec;
  fs::remove_all(pattern, ec);
  return 0;
}
