// Test support of the confirmation tests: the hand-written reports of
// tests/conf, files in the test's folder, and laptop orders in ORDER.DB.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orders.h"

namespace conftest {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream(path, std::ios::binary) << bytes;
}

// A report of tests/conf.
inline std::string Fixture(const char* name) { return ReadFile(std::string(QUINTAR_CONF_FIXTURES) + "/" + name); }

inline std::string Crlf(const std::string& lf) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline CString Pad(const char* s, int width) {
  CString t(s);
  while (t.GetLength() < width) t += ' ';
  return t;
}

struct LaptopLine {
  const char* item;
  const char* unit;
  int quantity;
  float price;
  const char* code;
};

// An order of ORDER.DB with its lines in ORDRITEM.DB (both made when
// missing).
inline void AddLaptopOrder(int number, const char* key, char status, const std::vector<LaptopLine>& lines,
                           const char* reference = "", const char* customer = "300001") {
  COrderDB orders;
  if (orders.Open() != 0) {
    ASSERT_EQ(orders.CreateTable("ORDER.DB"), 0);
    COrderItemDB items;
    ASSERT_EQ(items.CreateTable("ORDRITEM.DB"), 0);
  }
  COrder o;
  o.Number = number;
  o.OrderKey = o.DateKey = key;
  o.CustomerNumber = customer;
  o.Status = status;
  o.ConfirmationReference = reference;
  ASSERT_EQ(orders.AddOrder(o, 7, 100.25, 8.0, 60.0, 55.0, 1.5, false), 0);
  for (const LaptopLine& l : lines) {
    COrderItem item;
    item.ItemKey = Pad(l.item, 12) + Pad(l.unit, 3);
    item.Quantity = l.quantity;
    item.ManualPrice = l.price;
    item.ManualPriceCode = l.code;
    ASSERT_EQ(orders.AddOrderItem(o, item), 0);
  }
}

// The stored order of that key, with its lines.
inline COrder StoredOrder(const char* key) {
  COrderDB orders;
  COrder o;
  EXPECT_EQ(orders.Open(), 0);
  EXPECT_EQ(orders.GetOrderByKey(o, key, true), 0);
  return o;
}

}  // namespace conftest
