#include "confread.h"

#include <QFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cmath>
#include <cstring>

#include "conflist.h"
#include "numparse.h"

namespace {

bool StartsWith(std::string_view line, std::string_view keyword) { return line.substr(0, keyword.size()) == keyword; }

// The text from a column on; empty when the line is shorter.
std::string_view From(std::string_view line, size_t column) {
  return column < line.size() ? line.substr(column) : std::string_view();
}

CString Text(std::string_view s) { return CString(std::string(s)); }

// Leading and trailing blanks removed.
CString Trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(' ');
  return Text(s.substr(first, last - first + 1));
}

// A customer number as the review shows and looks it up: trimmed, then
// right-justified with blanks to 6.
CString CustomerText(const CString& value) {
  CString trimmed = value;
  trimmed.TrimLeft(' ');
  trimmed.TrimRight(' ');
  return CString::Formatted("%6s", trimmed.c_str());
}

// Upper case, filled with blanks to the width.
CString Code(CString value, int width) {
  value.MakeUpper();
  while (value.GetLength() < width) value += ' ';
  return value;
}

// The last 14 characters: the laptop's order key within the host's id.
CString LastFourteen(std::string_view s) { return Text(s.size() > 14 ? s.substr(s.size() - 14) : s); }

// The number that starts at a column, as the C library reads it.
double NumberAt(const std::string& line, size_t column) {
  return column < line.size() ? numparse::ToDouble(line.c_str() + column) : 0.0;
}

// The current order header of the text report.
struct TextHeader {
  CString RemoteId, Customer, Name, ShipDate, OrderNumber;
};

// Copies the line's columns [first, first + width) into the field, upper
// case and filled with blanks to the width.
void CodeAt(std::string_view line, size_t first, size_t width, CString& field) {
  std::string& s = field.str();
  s.assign(From(line, first).substr(0, width));
  field.MakeUpper();
  s.resize(width, ' ');
}

// One line of an order: fixed columns counted from 0.
void TextLine(const std::string& line, const COrderInfo& order, CConfInfo& c) {
  c.OrderNumber = order.OrderNumber;
  c.OrderIndex = order.OrderIndex;
  c.LineNumber = static_cast<int>(numparse::ToLong(line.c_str()));
  CodeAt(line, 5, 12, c.Item);
  CodeAt(line, 18, 3, c.Unit);
  const double quantity = NumberAt(line, 24);
  c.HostQuantity = static_cast<float>(line.size() > 33 && line[33] == '-' ? -std::fabs(quantity) : quantity);
  const double price = NumberAt(line, 35);
  c.HostPrice = static_cast<float>(line.size() > 43 && line[43] == '-' ? -std::fabs(price) : price);
  const std::string_view code = From(line, 45);
  c.HostPriceCode.str().assign(code.substr(0, code.find_last_not_of(' ') + 1));
  c.InConfirmation = true;
}

// Room for a record per line of the file, so that the lists never move
// their records while they fill.
size_t LineCount(std::string_view bytes) {
  size_t lines = 1;
  for (const char* p = bytes.data();
       (p = static_cast<const char*>(std::memchr(p, '\n', bytes.size() - static_cast<size_t>(p - bytes.data())))); ++p)
    ++lines;
  return lines;
}

}  // namespace

ConfReadResult ReadTextConfirmation(std::string_view bytes, CConfirmation& out, CString* problem) {
  out.Clear();
  CConfirmation conf;
  TextHeader header;
  std::vector<COrderInfo> pending;  // listed as loading, not yet processed
  int state = 0;
  std::string line;
  conf.Lines.reserve(LineCount(bytes));
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view view = bytes.substr(start, end - start);
    start = end + 1;
    // A report written in text mode ends its lines with CR LF.
    if (!view.empty() && view.back() == '\r') view.remove_suffix(1);
    if (view.empty()) continue;
    switch (state) {
      case 0:
        if (StartsWith(view, "Started at:")) {
          conf.DateText = Text(From(view, 12));
        } else if (StartsWith(view, "Loading:")) {
          COrderInfo order;
          order.RemoteOrderId = LastFourteen(From(view, 8));
          pending.push_back(order);
        } else if (StartsWith(view, "**********")) {
          header = TextHeader();
          state = 1;
        }
        break;
      case 1:
        if (StartsWith(view, "Remote Order ID:")) {
          header.RemoteId = LastFourteen(From(view, 17));
        } else if (StartsWith(view, "Customer:")) {
          header.Customer = CustomerText(Text(From(view, 10)));
        } else if (StartsWith(view, "BillTo:")) {
          // The bill-to customer is reported but not shown.
        } else if (StartsWith(view, "Name:")) {
          header.Name = Trimmed(From(view, 6));
        } else if (StartsWith(view, "Ship Date:")) {
          header.ShipDate = Trimmed(From(view, 11));
        } else if (StartsWith(view, "Order Number:")) {
          header.OrderNumber = Text(From(view, 14));
          COrderInfo order;
          for (auto it = pending.begin(); it != pending.end(); ++it) {
            if (it->RemoteOrderId == header.RemoteId) {
              order = *it;
              pending.erase(it);
              break;
            }
          }
          order.RemoteOrderId = header.RemoteId;
          order.Customer = header.Customer;
          order.Name = header.Name;
          order.ShipDate = header.ShipDate;
          order.OrderNumber = header.OrderNumber;
          order.OrderIndex = static_cast<int>(conf.Orders.size());
          conf.Orders.push_back(order);
          state = 2;
        }
        break;
      case 2:
        if (StartsWith(view, "**--**--**")) {
          state = 3;
        } else {
          const COrderInfo& order = conf.Orders.back();
          conf.Messages.push_back(CErrorInfo{order.OrderNumber, Text(view), CString(), order.OrderIndex});
        }
        break;
      case 3:
        if (StartsWith(view, "*-*-*-*-*-")) state = 4;
        break;
      default:
        if (StartsWith(view, "**********")) {
          state = 1;  // the next order; its header starts from the last one's
        } else if (StartsWith(view, "Processing Complete")) {
          state = 0;
        } else if (!StartsWith(view, "LINE ITEM") && !StartsWith(view, "---- ----") &&
                   !StartsWith(view, "** File contains")) {
          line.assign(view);
          TextLine(line, conf.Orders.back(), conf.Lines.emplace_back());
        }
        break;
    }
  }
  // A report that stops inside an order was cut off: its last order would
  // lack lines, and the orders after it would seem unprocessed.
  if (state != 0) {
    if (problem) *problem = "it ends before its \"Processing Complete\" line";
    return ConfReadResult::kIncomplete;
  }
  int unknown = 0;
  for (COrderInfo& order : pending) {
    order.OrderNumber = CString::Formatted("UNKNOWN%d", unknown++);
    order.Customer = "UNKNOWN";
    order.NotProcessed = true;
    order.OrderIndex = static_cast<int>(conf.Orders.size());
    conf.Orders.push_back(order);
    conf.Messages.push_back(CErrorInfo{order.OrderNumber, "Order Not Processed", CString(), order.OrderIndex});
  }
  out = std::move(conf);
  return ConfReadResult::kOk;
}

// ---------------------------------------------------------------------------
// XML

CString XmlDateText(const CString& value) {
  const int t = value.Find('T');
  const CString date = t >= 0 ? value.Left(t) : value;
  CString parts[3];
  int from = 0;
  for (int i = 0; i < 3; ++i) {
    const int dash = i < 2 ? date.Find('-', from) : -1;
    if (dash < 0) {
      parts[i] = date.Mid(from);
      break;
    }
    parts[i] = date.Mid(from, dash - from);
    from = dash + 1;
  }
  CString text = parts[1] + "/" + parts[2] + "/" + parts[0];
  if (t >= 0) text += " " + value.Mid(t + 1);
  return text;
}

namespace {

// What the walk of the element tree carries from one element to the next.
struct XmlWalk {
  CConfirmation& conf;
  int nextIndex = 0;
  int latestOrder = 0;  // the order index of the latest "Order"
  CString orderNumber;  // the latest order's number
  int lineCounter = 0;  // lines of the latest order so far
};

void LoadConfirmation(const CNode& node, XmlWalk& w) {
  CConfirmation& c = w.conf;
  c.Orders.clear();
  c.Messages.clear();
  c.Lines.clear();
  // As at the start: no order yet to which an item or warning belongs.
  w.nextIndex = w.latestOrder = w.lineCounter = 0;
  w.orderNumber.Empty();
  for (const CElement& a : node.Attributes) {
    if (a.Name == "file") {
      c.FileText = a.Value;
    } else if (a.Name == "numOrders") {
      // The orders line goes first; a pickups line already there stays
      // second (one set before any orders line is not kept).
      const CString line = a.Value + " Orders Confirmed";
      const int feed = c.CountText.Find('\n');
      c.CountText = feed > 0 ? line + c.CountText.Mid(feed) : line;
    } else if (a.Name == "numPickups") {
      const int feed = c.CountText.Find('\n');
      c.CountText = (feed >= 0 ? c.CountText.Left(feed) : c.CountText) + "\n" + a.Value + " Pickups Confirmed";
    } else if (a.Name == "date") {
      c.DateText = XmlDateText(a.Value);
    } else if (a.Name == "softwareVersion") {
      c.VersionText = CString::Formatted("%X", static_cast<unsigned>(numparse::ToLong(a.Value)));
    }
  }
}

void LoadOrder(const CNode& node, XmlWalk& w) {
  COrderInfo o;
  o.RemoteOrderId = "UNKNOWN";
  o.OrderIndex = w.nextIndex++;
  w.latestOrder = o.OrderIndex;
  w.orderNumber.Empty();
  w.lineCounter = 0;
  for (const CElement& a : node.Attributes) {
    const CString& v = a.Value;
    if (a.Name == "seed")
      o.RemoteOrderId = v;
    else if (a.Name == "orderNumber")
      o.OrderNumber = w.orderNumber = v;
    else if (a.Name == "customer")
      o.Customer = CustomerText(v);
    else if (a.Name == "totalPcs")
      o.TotalPieces = static_cast<int>(numparse::ToLong(v));
    else if (a.Name == "totalWt")
      o.TotalWeight = numparse::ToDouble(v);
    else if (a.Name == "totalTax")
      o.TotalTax = numparse::ToDouble(v);
    else if (a.Name == "subTotal")
      o.SubTotal = numparse::ToDouble(v);
    else if (a.Name == "freight")
      o.Freight = numparse::ToDouble(v);
    else if (a.Name == "salesrep")
      o.SalesRep = v;
    else if (a.Name == "type")
      o.OrderType = v;
    else if (a.Name == "name")
      o.Name = v;
    else if (a.Name == "dateCreated")
      o.DateCreated = XmlDateText(v);
    else if (a.Name == "shipDate")
      o.ShipDate = XmlDateText(v);
  }
  w.conf.Orders.push_back(std::move(o));
}

void LoadItem(const CNode& node, XmlWalk& w) {
  CConfInfo c;
  c.OrderIndex = w.latestOrder;
  c.OrderNumber = w.orderNumber;
  c.LineNumber = ++w.lineCounter;
  c.InConfirmation = true;
  c.Item = CString(' ', 12);  // blanks at their widths when the host leaves them out
  c.Unit = CString(' ', 3);
  for (const CElement& a : node.Attributes) {
    if (a.Name == "itemNum")
      c.Item = Code(a.Value, 12);
    else if (a.Name == "unit")
      c.Unit = Code(a.Value, 3);
    else if (a.Name == "seed")
      c.RemoteOrderId = Code(a.Value, 0);
    else if (a.Name == "qtyShip")
      c.HostQuantity = static_cast<float>(numparse::ToDouble(a.Value));
    else if (a.Name == "price")
      c.HostPrice = static_cast<float>(numparse::ToDouble(a.Value));
    else if (a.Name == "priceCode")
      c.HostPriceCode = a.Value;
  }
  w.conf.Lines.push_back(std::move(c));
}

void LoadWarning(const CNode& node, XmlWalk& w) {
  CErrorInfo e;
  e.OrderIndex = w.latestOrder;
  e.OrderNumber = w.orderNumber;
  for (const CElement& a : node.Attributes) {
    if (a.Name == "text")
      e.Text = a.Value;
    else if (a.Name == "seed")
      e.Seed = a.Value;
  }
  w.conf.Messages.push_back(std::move(e));
}

// One element, by its name (case-sensitive); other names create nothing.
void LoadXmlElement(const CNode& node, XmlWalk& w) {
  if (node.Name == "Confirmation")
    LoadConfirmation(node, w);
  else if (node.Name == "Order")
    LoadOrder(node, w);
  else if (node.Name == "Item")
    LoadItem(node, w);
  else if (node.Name == "Warning")
    LoadWarning(node, w);
}

// The document as text: UTF-8 when it is valid UTF-8, else the suite's
// Windows-1252 (what the host's older systems write, declared or not).
QString DocumentText(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(view);
  if (utf8.hasError()) text = CString(std::string(bytes)).ToQString();
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

bool IsAscii(std::string_view bytes) {
  size_t i = 0;
  uint64_t high = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    high |= word;
  }
  for (; i < bytes.size(); ++i) high |= static_cast<unsigned char>(bytes[i]);
  return (high & 0x8080808080808080ull) == 0;
}

// The document as the reader gets it, with its characters at the reader's
// offsets: an ASCII file (the usual) as it is, any other decoded first.
class XmlDocument {
 public:
  explicit XmlDocument(std::string_view bytes) : m_ascii(IsAscii(bytes)) {
    if (m_ascii)
      m_bytes = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    else
      m_text = DocumentText(bytes);
  }
  void Feed(QXmlStreamReader& reader) const {
    if (m_ascii)
      reader.addData(m_bytes);
    else
      reader.addData(m_text);
  }
  qsizetype Size() const { return m_ascii ? m_bytes.size() : m_text.size(); }
  char16_t At(qsizetype i) const {
    if (i < 0 || i >= Size()) return 0;
    return m_ascii ? static_cast<char16_t>(m_bytes.at(i)) : m_text.at(i).unicode();
  }
  qsizetype IndexOf(char c, qsizetype from = 0) const {
    return m_ascii ? m_bytes.indexOf(c, from) : m_text.indexOf(QLatin1Char(c), from);
  }
  qsizetype LastIndexOf(char c, qsizetype from) const {
    return m_ascii ? m_bytes.lastIndexOf(c, from) : m_text.lastIndexOf(QLatin1Char(c), from);
  }

 private:
  bool m_ascii;
  QByteArray m_bytes;
  QString m_text;
};

// The suite's text of what the reader read: ASCII as it is, anything else
// through Windows-1252.
CString FromQ(QStringView s) {
  std::string out(static_cast<size_t>(s.size()), '\0');
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t u = s[i].unicode();
    if (u >= 0x80) return CString::FromQString(s.toString());
    out[static_cast<size_t>(i)] = static_cast<char>(u);
  }
  return CString(std::move(out));
}

}  // namespace

ConfReadResult ReadXmlConfirmation(std::string_view bytes, CConfirmation& out, CString* problem) {
  out.Clear();
  const XmlDocument document(bytes);
  const qsizetype firstLineEnd = document.IndexOf('\n');
  // The records go to `out` only once the whole document has been read.
  CConfirmation conf;
  conf.Lines.reserve(LineCount(bytes));  // an item a line, as the host writes them
  XmlWalk walk{conf, 0, 0, CString(), 0};
  CNode element;
  QXmlStreamReader reader;
  document.Feed(reader);
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView name = reader.qualifiedName();
    // The tag's "<": the last before the tag's end, as an attribute value
    // holds none.
    const qsizetype tag = document.LastIndexOf('<', static_cast<qsizetype>(reader.characterOffset()) - 1);
    const char16_t next = document.At(tag + 1 + name.size());
    if (firstLineEnd < 0 || tag <= firstLineEnd || (next != u' ' && next != u'\n' && next != u'\r')) continue;
    element.Name = FromQ(name);
    element.Attributes.clear();
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute& a : attributes)
      element.AddAttribute(CElement{FromQ(a.qualifiedName()), FromQ(a.value())});
    LoadXmlElement(element, walk);
  }
  if (reader.hasError()) {
    if (problem)
      *problem = CString::FromQString(QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    return reader.error() == QXmlStreamReader::PrematureEndOfDocumentError ? ConfReadResult::kIncomplete
                                                                           : ConfReadResult::kMalformed;
  }
  out = std::move(conf);
  return ConfReadResult::kOk;
}

CString XmlConfirmationDate(std::string_view bytes) {
  const XmlDocument document(bytes);
  QXmlStreamReader reader;
  document.Feed(reader);
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.qualifiedName() == QLatin1String("Confirmation"))
      return FromQ(reader.attributes().value(QLatin1String("date")));
  }
  return {};
}

bool IsXmlConfirmation(const CString& remoteName) {
  CString upper = remoteName;
  upper.MakeUpper();
  return upper.GetLength() >= 4 && upper.Right(4) == ".XML";
}

ConfReadResult ReadConfirmationFile(const CString& localPath, const CString& remoteName, CConfirmation& out,
                                    CString* problem) {
  out.Clear();
  auto fail = [&](ConfReadResult result, const CString& why) {
    if (problem) *problem = "The confirmation file " + localPath + " " + why + ".\nNothing was marked from it.";
    return result;
  };
  QString path;
  if (!conflist::DiskPath(localPath, path)) return fail(ConfReadResult::kCannotOpen, "is not a confirmation path");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return fail(ConfReadResult::kCannotOpen, "cannot be opened");
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError || (file.size() >= 0 && bytes.size() != file.size()))
    return fail(ConfReadResult::kReadError, "could not be read to its end");
  const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
  CString why;
  const bool xml = IsXmlConfirmation(remoteName);
  const ConfReadResult result = xml ? ReadXmlConfirmation(view, out, &why) : ReadTextConfirmation(view, out, &why);
  if (result != ConfReadResult::kOk) {
    if (xml)
      return fail(result, result == ConfReadResult::kIncomplete ? "ends too soon (" + why + ")"
                                                                : "is not well-formed XML (" + why + ")");
    return fail(result, "is incomplete: " + why);
  }
  if (!xml) out.FileText = localPath;
  return ConfReadResult::kOk;
}
