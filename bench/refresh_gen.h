// A host refresh as an update file, generated: sections for CUST.DB,
// ITEM.DB, ITEMUNIT.DB, PRICING.DB and VELOCITY.DB in the 0x309 layouts,
// the same bytes for the same line count and round on every run. A later
// round sends the same keys with other prices and quantities, as the host's
// next refresh does. Lines are written as they are made, so the generator's
// memory does not grow with the file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "linefmt.h"

namespace refreshgen {

constexpr int kVersion = 0x309;

struct Section {
  int tableNumber;
  uint32_t start;  // the offset of its first line
  long lines;
};

namespace detail {

using linefmt::N;
using linefmt::Number;
using linefmt::Put;
using linefmt::W;

inline std::string CustomerLine(long i, int round) {
  std::string l(622, ' ');
  Put(l, 0, W("Street " + std::to_string(i), 25));
  Put(l, 75, N(static_cast<double>((i + round) % 1000) / 4, 11, 2));
  Put(l, 141, W("Buyer " + std::to_string(i % 300), 20));
  Put(l, 168, W("Springfield", 15));
  Put(l, 237, Number("C", i, 6));
  Put(l, 333, W("Customer " + std::to_string(i), 25));
  return l + "\n";
}
inline std::string ItemLine(long i, int /*round*/) {
  std::string l(483, ' ');
  Put(l, 0, W("Item number " + std::to_string(i), 20));
  Put(l, 143, Number("IT", i, 12));
  Put(l, 273, "CS EA ");
  return l + "\n";
}
inline std::string UnitLine(long i, int round) {
  std::string l(503, ' ');
  Put(l, 12, N(static_cast<double>((i + round) % 500) / 8, 11, 2));
  Put(l, 61, Number("IT", i / 2, 12));
  Put(l, 101, W("Unit of item " + std::to_string(i / 2), 30));
  Put(l, 134, "Y");
  Put(l, 159, i % 2 ? "EA " : "CS ");
  return l + "\n";
}
inline std::string PricingLine(long i, int round) {
  std::string l = W(Number("P", i, 13), 13) + std::string(121, ' ') + 'C';
  for (int k = 0; k < 20; ++k) l += N(static_cast<double>((i + k + round) % 997) / 4, 11, 2);
  return l + W("CMXCMMMMMMMMMMMMMMMA", 20) + "\n";
}
inline std::string VelocityLine(long i, int round) {
  // The items of the ITEM.DB section, so that new lines find their texts.
  std::string s = Number("C", i % 5000, 6) + Number("IT", (i / 3) % 15000, 12) + 'x' + std::string(8, ' ') +
                  W("INV123", 9) + N(static_cast<double>((i + round) % 800) / 4, 11, 2) + W("CP", 4) + N(7.25, 11, 2) +
                  'Y';
  for (int k = 0; k < 8; ++k) s += N(static_cast<double>((i + k + round) % 50), 6);
  s += (i % 2 ? "EA " : "CS ") + std::string("Y") + "03/15/2024" + "03/01/2024";
  s += N(8.5, 11, 2) + N(-9.75, 11, 2);
  return s + "\n";
}

}  // namespace detail

// Writes the file of about `lines` lines of refresh `round`; answers its
// sections (empty when the file cannot be written).
inline std::vector<Section> Write(const std::string& path, long lines, int round = 0) {
  using namespace detail;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  struct Part {
    int table;
    int share;  // percent of the lines
    std::string (*line)(long, int);
  };
  const Part parts[] = {
      {3, 10, CustomerLine}, {4, 15, ItemLine}, {6, 20, UnitLine}, {11, 25, PricingLine}, {9, 30, VelocityLine}};
  std::vector<Section> sections;
  uint32_t offset = 0;
  bool ok = true;
  for (const Part& p : parts) {
    const std::string head = linefmt::SectionHead(p.table, kVersion, false);
    ok = ok && std::fwrite(head.data(), 1, head.size(), f) == head.size();
    offset += static_cast<uint32_t>(head.size());
    const long count = lines * p.share / 100;
    sections.push_back({p.table, offset, count});
    for (long i = 0; i < count && ok; ++i) {
      const std::string l = p.line(i, round);
      ok = std::fwrite(l.data(), 1, l.size(), f) == l.size();
      offset += static_cast<uint32_t>(l.size());
    }
  }
  ok = std::fclose(f) == 0 && ok;
  if (!ok) sections.clear();
  return sections;
}

}  // namespace refreshgen
