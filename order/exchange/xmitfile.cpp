#include "xmitfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "btrievedb.h"
#include "control.h"
#include "mailid.h"
#include "mnprice.h"
#include "msgbox.h"
#include "orders.h"
#include "pickups.h"
#include "recmgr.h"
#include "settings.h"
#include "tamsel.h"
#include "valuehelpers.h"

namespace {

constexpr const char* kTransmitFile = "DBTEXT\\ORDERS.DAT";

void Status(const CXmitBuildPorts& ports, const CString& text) {
  if (ports.statusLine) ports.statusLine(text);
}

// The temporary file of one build, in the database folder's TEMP. It is
// removed when the build ends unless it was put in place.
class CTempFile {
 public:
  ~CTempFile() {
    Close();
    if (!m_path.empty() && !m_moved) (void)RecMgrDeleteFile(m_path.c_str());
  }
  bool Make() {
    std::string name = "TEMP/ORDXXXXXX";
    m_fd = mkstemp(name.data());
    if (m_fd < 0) return false;
    m_path = name;
    return true;
  }
  // The stream over the file; false when it cannot be had.
  bool Open(const CXmitBuildPorts& ports) {
    if (ports.openStream) {
      m_file = ports.openStream(m_fd);
    } else {
      m_file = fdopen(m_fd, "wb");
      if (m_file) std::setvbuf(m_file, m_buffer.data(), _IOFBF, m_buffer.size());
    }
    if (!m_file) return false;
    m_fd = -1;  // the stream owns it now
    return true;
  }
  FILE* File() const { return m_file; }
  // Flushes and closes: 0 when every byte reached the file, else the error.
  int Finish() {
    errno = 0;
    int err = std::fflush(m_file) != 0 || std::ferror(m_file) ? (errno ? errno : EIO) : 0;
    if (std::fclose(m_file) != 0 && err == 0) err = errno ? errno : EIO;
    m_file = nullptr;
    return err;
  }
  void Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
  }
  // Puts the written file in place of `target` (an older one goes first).
  bool MoveTo(const char* target) {
    if (RecMgrDeleteFile(target) != 0 || RecMgrRenameFile(m_path.c_str(), target) != 0) return false;
    m_moved = true;
    return true;
  }

 private:
  std::string m_path;
  int m_fd = -1;
  std::vector<char> m_buffer = std::vector<char>(1 << 16);  // outlives the stream
  FILE* m_file = nullptr;
  bool m_moved = false;
};

// What one build sends.
struct CChoice {
  bool orders = true;
  bool pickups = true;
  bool mail = false;
  std::vector<int32_t> orderNumbers;
  std::vector<int32_t> pickupNumbers;
  // Their headers, when the walk that found them read them already.
  std::vector<COrder> orderHeaders;
  std::vector<CPickup> pickupHeaders;
  std::vector<CString> mailIds;
};

void TakeNumbers(const std::vector<int>& chosen, std::vector<int32_t>& into) {
  for (int n : chosen)
    if (n != -1) into.push_back(n);
}

// The selection dialogs of an interactive build; false when nothing at all
// is to go.
bool ChooseInteractively(const CXmitBuildPorts& ports, CChoice& c) {
  std::vector<int> numbers;
  c.orders = ports.selectOrders && ports.selectOrders(numbers);
  if (c.orders) TakeNumbers(numbers, c.orderNumbers);

  c.pickups = false;
  const int costLevel = ports.costLevel ? ports.costLevel() : 0;
  if (costLevel > 0 && HasPendingPickups() &&
      msgbox::AskYesNo("You have untransmitted customer pickups.\nWould you like to select pickups to transmit?")) {
    numbers.clear();
    c.pickups = ports.selectPickups && ports.selectPickups(numbers);
    if (c.pickups) TakeNumbers(numbers, c.pickupNumbers);
  }

  const bool yes =
      HasUntransmittedMail(false) &&
      msgbox::AskYesNo("You have untransmitted mail messages.\nWould you like to select messages to transmit?");
  if ((yes || HasUntransmittedMail(true)) && ports.selectMail) {
    std::vector<CString> ids;
    const bool ok = ports.selectMail(ids);
    for (const CString& id : ids)
      if (!id.IsEmpty()) c.mailIds.push_back(id);
    c.mail = ok || !c.mailIds.empty();
  }
  return c.orders || c.pickups || c.mail;
}

// Opens the tables of the kinds that are on; interactive, a failure is
// reported and ends the build, otherwise its kind is turned off.
struct CTables {
  COrderDB orders;
  COrderItemDB orderItems;
  CPickupDB pickups;
  CPickupItemDB pickupItems;  // opened when the pickups' lines are read
  CMailMsgDB mail;
};

bool OpenTables(CTables& t, CChoice& c, bool interactive) {
  struct Kind {
    bool& on;
    std::function<int()> open;
    const char* name;
  };
  const Kind kinds[] = {
      {c.orders, [&t] { return t.orders.Open(); }, "order"},
      {c.orders, [&t] { return t.orderItems.Open(); }, "order item"},
      {c.mail, [&t] { return t.mail.Open(); }, "mail message"},
      {c.pickups, [&t] { return t.pickups.Open(); }, "pickup"},
  };
  for (const Kind& k : kinds) {
    if (!k.on || k.open() == 0) continue;
    if (interactive) {
      msgbox::Error(CString::Formatted("Failed to open %s database.", k.name));
      return false;
    }
    k.on = false;
  }
  return true;
}

// The numbers of every order in status 'Y' and, from cost level 1 on, of
// every pickup waiting, in number order. Answers the failure to report,
// empty when the tables were read.
CString CollectWaiting(const CXmitBuildPorts& ports, CTables& t, CChoice& c) {
  if (c.orders && t.orders.ForEachHeader([&c](const COrder& o) {
        if (o.Status == 'Y') c.orderHeaders.push_back(o);
        return 0;
      }) != 0)
    return "Error reading order database";
  const int costLevel = ports.costLevel ? ports.costLevel() : 0;
  if (c.pickups && costLevel > 0 && t.pickups.ForEachHeader([&c](const CPickup& p) {
        if (p.TransmitState == 'Y') c.pickupHeaders.push_back(p);
        return 0;
      }) != 0)
    return "Error reading pickup database";
  for (const COrder& o : c.orderHeaders) c.orderNumbers.push_back(o.Number);
  for (const CPickup& p : c.pickupHeaders) c.pickupNumbers.push_back(p.Number);
  return {};
}

bool QuotesMayBeEdited() {
  CControlDB control;
  if (control.Open() != 0) return false;
  CControl value;
  return control.GetControl(value, "CALL_REMOTE.EDIT_QUOTE") == 0 && value.Flag;
}

// Writes the records; false after a read error (reported) or a write error
// (errno set, reported by the caller). `records` counts what was written
// after the first line.
enum class WriteEnd { Done, ReadError, WriteError };

WriteEnd WriteRecords(const CXmitBuildPorts& ports, CTables& t, CChoice& c, FILE* f, CXmitLists& lists, int& records,
                      CString& readError) {
  const CString laptop = [] {
    CString id = settings::GetProfileString(ProfileLocation() + "Generic", "LaptopId");
    TrimRightBlanks(id);
    return id;
  }();
  std::fprintf(f, "%s\t%d\t%d\t%d\t%d\n", laptop.c_str(), static_cast<int>(c.orderNumbers.size()), GetProgramVersion(),
               static_cast<int>(c.pickupNumbers.size()), GetProgramBuild());
  if (std::ferror(f)) return WriteEnd::WriteError;

  // The orders with their lines (the line table is open already); an order
  // chosen in the dialog is read first.
  for (size_t i = 0; i < c.orderNumbers.size(); ++i) {
    COrder read;
    const bool chosen = i >= c.orderHeaders.size();
    COrder& order = chosen ? read : c.orderHeaders[i];
    if ((chosen && t.orders.GetOrder(order, c.orderNumbers[i], false) != 0) ||
        t.orders.LoadLinesFrom(t.orderItems, order) != 0) {
      readError = "Error reading order database";
      return WriteEnd::ReadError;
    }
    lists.orderKeys.push_back(order.OrderKey);
    order.WriteTransmitLines(f);
    order.Items.clear();
    ++records;
    if (std::ferror(f)) return WriteEnd::WriteError;
  }
  const bool pickupLines = !c.pickupNumbers.empty() && t.pickupItems.Open() == 0;
  for (size_t i = 0; i < c.pickupNumbers.size(); ++i) {
    CPickup read;
    const bool chosen = i >= c.pickupHeaders.size();
    CPickup& pickup = chosen ? read : c.pickupHeaders[i];
    if ((chosen && t.pickups.GetPickup(pickup, c.pickupNumbers[i], false) != 0) || !pickupLines ||
        t.pickups.LoadLinesFrom(t.pickupItems, pickup) != 0) {
      readError = "Error reading pickup database";
      return WriteEnd::ReadError;
    }
    lists.pickupKeys.push_back(pickup.PickupKey);
    pickup.WriteTransmitLines(f);
    pickup.Items.clear();
    ++records;
    if (std::ferror(f)) return WriteEnd::WriteError;
  }
  for (const CString& id : c.mailIds) {
    CMailMsg msg;  // a new object: its sent time is the build's
    if (t.mail.GetRecord(msg, id) != 0) {
      readError = "Error reading mail message database";
      return WriteEnd::ReadError;
    }
    lists.mailIds.push_back(msg.MessageId);
    msg.WriteTransmitLines(f);
    if (msg.HasTransmitRecord()) ++records;
    if (std::ferror(f)) return WriteEnd::WriteError;
  }

  // The changed manual prices go along with something else, never alone.
  if (records == 0 || !QuotesMayBeEdited()) return WriteEnd::Done;
  CManualPriceDB prices;
  CManualPrice price;
  if (prices.Open() != 0 || prices.GetFirstStampedPrice(price) != 0) return WriteEnd::Done;
  Status(ports, "Adding Price Changes");
  int s = 0;
  for (; s == 0 && !CString(price.ChangeStamp).Trim().IsEmpty(); s = prices.GetNextRecord(price)) {
    price.WriteTransmitLines(f);
    if (std::ferror(f)) return WriteEnd::WriteError;
  }
  return WriteEnd::Done;
}

}  // namespace

void CXmitLists::Clear() {
  orderKeys.clear();
  pickupKeys.clear();
  mailIds.clear();
}

bool HasPendingPickups() {
  CPickupDB db;
  if (db.Open() != 0) return false;
  CPickup p;
  for (int s = db.GetFirstPickup(p, false); s == 0; s = db.GetNextPickup(p, false))
    if (p.TransmitState == 'Y') return true;
  return false;
}

bool HasUntransmittedMail(bool includeReceipts) {
  CMailMsgDB db;
  if (db.Open() != 0) return false;
  CMailMsg m;
  for (int s = db.GetFirstRecord(m, 0); s == 0; s = db.GetNextRecord(m, 0)) {
    if (m.Transmitted) continue;
    if (m.Outgoing || (includeReceipts && m.Read)) return true;
  }
  return false;
}

bool BuildTransmitFile(const CXmitBuildPorts& ports, bool& transmit, bool interactive, CXmitLists& lists) {
  transmit = true;
  lists.Clear();
  CChoice choice;
  if (interactive && !ChooseInteractively(ports, choice)) {
    transmit = false;
    return true;
  }

  CTempFile temp;
  if (!temp.Make()) {
    msgbox::Error("Failed to create temporary transmit file.");
    return false;
  }
  CTables tables;
  if (!OpenTables(tables, choice, interactive)) return false;

  Status(ports, "Updating Order Database");
  if (ports.writePendingLine)
    while (ports.writePendingLine()) {
    }
  auto fail = [&](const CString& text) {
    if (ports.eraseStatus) ports.eraseStatus();
    msgbox::Error(text);
    lists.Clear();
    return false;
  };
  if (!interactive)
    if (const CString failure = CollectWaiting(ports, tables, choice); !failure.IsEmpty()) return fail(failure);

  Status(ports, "Building order transmission file.");
  if (!temp.Open(ports)) return fail(CString("Error writing order transmission file: ") + std::strerror(errno));
  int records = 0;
  CString readError;
  errno = 0;
  switch (WriteRecords(ports, tables, choice, temp.File(), lists, records, readError)) {
    case WriteEnd::ReadError: return fail(readError);
    case WriteEnd::WriteError: {
      const int err = errno;
      return fail(CString("Error writing order transmission file: ") + std::strerror(err ? err : EIO));
    }
    case WriteEnd::Done: break;
  }
  // A full disk often shows only when the last buffer goes out.
  if (const int err = temp.Finish())
    return fail(CString("Error writing order transmission file: ") + std::strerror(err));

  if (records == 0) {
    lists.Clear();
    if (interactive) {
      msgbox::Error("No data to transmit.");
      return false;
    }
    transmit = false;
    return true;
  }
  Status(ports, "Copying order transmission file.");
  if (!temp.MoveTo(kTransmitFile)) return fail("Failed to copy order transmission file");
  return true;
}

int MarkTransmitted(CXmitLists& lists) {
  int first = 0;
  auto note = [&first](int status) {
    if (first == 0) first = status;
  };
  if (!lists.mailIds.empty()) {
    CMailMsgDB mail;
    int s = mail.Open();
    while (s == 0 && !lists.mailIds.empty()) {
      CMailMsg msg;
      s = mail.GetRecord(msg, lists.mailIds.front());
      if (s == 0) {
        msg.Transmitted = true;
        s = mail.UpdateRecord(msg, true);
      }
      if (s == 0) lists.mailIds.erase(lists.mailIds.begin());
    }
    note(s);
  }
  if (!lists.orderKeys.empty()) {
    COrderDB orders;
    int s = orders.Open();
    while (s == 0 && !lists.orderKeys.empty()) {
      COrder o;
      s = orders.GetOrderByKey(o, lists.orderKeys.front(), false);
      if (s == 0) {
        o.Status = 'N';
        s = orders.UpdateOrder(o, o.TotalPieces, o.MerchandiseTotal, o.TaxTotal, o.CostTotal1, o.CostTotal2,
                               o.FifthTotal, false);
      }
      if (s == 0) lists.orderKeys.erase(lists.orderKeys.begin());
    }
    note(s);
  }
  if (!lists.pickupKeys.empty()) {
    CPickupDB pickups;
    int s = pickups.Open();
    while (s == 0 && !lists.pickupKeys.empty()) {
      CPickup p;
      s = pickups.GetPickupByKey(p, lists.pickupKeys.front(), false);
      if (s == 0) {
        p.TransmitState = 'N';
        s = pickups.UpdatePickup(p, p.PieceCount, false);
      }
      if (s == 0) lists.pickupKeys.erase(lists.pickupKeys.begin());
    }
    note(s);
  }
  return first;
}
