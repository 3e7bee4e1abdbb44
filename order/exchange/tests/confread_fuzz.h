// The checks the two confirmation fuzz targets share: whatever the bytes,
// a reader answers a result and never crashes or reads out of bounds; what
// it accepts holds together (orders at their positions, lines and messages
// of existing orders or of the first, codes at their widths) and survives
// the matching; a file read whole reads the same with CR LF line ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "confmatch.h"
#include "confread.h"

namespace confreadfuzz {

inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "confread_fuzz: %s\n", what);
  std::abort();
}

inline bool SameRead(const CConfirmation& a, const CConfirmation& b) {
  if (a.Orders.size() != b.Orders.size() || a.Lines.size() != b.Lines.size() ||
      a.Messages.size() != b.Messages.size() || a.DateText != b.DateText || a.FileText != b.FileText ||
      a.CountText != b.CountText)
    return false;
  for (size_t i = 0; i < a.Orders.size(); ++i)
    if (a.Orders[i].OrderNumber != b.Orders[i].OrderNumber || a.Orders[i].RemoteOrderId != b.Orders[i].RemoteOrderId ||
        a.Orders[i].Name != b.Orders[i].Name)
      return false;
  for (size_t i = 0; i < a.Lines.size(); ++i)
    if (a.Lines[i].Item != b.Lines[i].Item || a.Lines[i].HostPriceCode != b.Lines[i].HostPriceCode) return false;
  for (size_t i = 0; i < a.Messages.size(); ++i)
    if (a.Messages[i].Text != b.Messages[i].Text) return false;
  return true;
}

template <class Read>
void Run(const uint8_t* data, size_t size, Read read) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CConfirmation conf;
  const ConfReadResult result = read(bytes, conf);
  if (result != ConfReadResult::kOk) {
    Check(conf.Orders.empty() && conf.Lines.empty() && conf.Messages.empty(), "a failed read kept records");
    return;
  }
  for (size_t i = 0; i < conf.Orders.size(); ++i)
    Check(conf.Orders[i].OrderIndex == static_cast<int>(i), "an order not at its position");
  for (const CConfInfo& l : conf.Lines) {
    Check(l.OrderIndex >= 0 && (l.OrderIndex < static_cast<int>(conf.Orders.size()) || l.OrderIndex == 0),
          "a line of no order");
    Check(l.Item.GetLength() >= 12 && l.Unit.GetLength() >= 3, "a line's item or unit short of its width");
  }
  for (const CErrorInfo& m : conf.Messages)
    Check(m.OrderIndex >= 0 && (m.OrderIndex < static_cast<int>(conf.Orders.size()) || m.OrderIndex == 0),
          "a message of no order");
  if (bytes.find('\r') == std::string_view::npos) {
    std::string crlf;
    for (char c : bytes) {
      if (c == '\n') crlf += '\r';
      crlf += c;
    }
    CConfirmation again;
    Check(read(crlf, again) == ConfReadResult::kOk, "the CR LF file is refused");
    Check(SameRead(conf, again), "the CR LF file reads otherwise");
  }
  const size_t lines = conf.Lines.size();
  MatchConfirmation(conf, nullptr);
  Check(conf.Lines.size() == lines, "matching without orders added lines");
  for (const COrderInfo& o : conf.Orders) Check(o.RemoteOrderId == "UNKNOWN", "an order found without orders");
}

}  // namespace confreadfuzz
