// The exports as a caller sees them: the built library's visible symbols,
// the guard around each export, and a loaded copy of the library at work.
#include <dlfcn.h>

#include <set>
#include <stdexcept>
#include <string>

#include "commission.h"
#include "exportcheck.h"
#include "fixture.h"

namespace {

const std::set<std::string> kExports = {"CommLineInv",   "CommOrdSize",  "ReloadCommissionParameters",
                                        "CommLineComsn", "CommOrdComsn", "CommOrdComsnMatrix"};

// Every operation fails with an exception: a library error, or anything else.
template <class Thrown>
class Throwing : public CSendrix {
 public:
  void LoadCommissionParameters() override { throw Thrown(); }
  bool LineInvoice() override { throw Thrown(); }
  bool OrderSizeTable() override { throw Thrown(); }
  void LineCommission(CommissionLine& line) override {
    line.CommissionAmount = 0;
    throw Thrown();
  }
  void OrderCommission(CommissionOrder&) override { throw Thrown(); }
  void OrderCommissionMatrix(CommissionOrder&, CommissionMatrix&) override { throw Thrown(); }
};

struct LibraryError : std::runtime_error {
  LibraryError() : std::runtime_error("table layer failed") {}
};
struct NotAnException {};

template <class T>
void ExpectFailureValues() {
  Throwing<T> app;
  CSendrix* before = InstallCommissionApp(&app);
  CommissionLine line{};
  CommissionOrder order{};
  CommissionMatrix matrix{};
  EXPECT_FALSE(CommLineInv());
  EXPECT_FALSE(CommOrdSize());
  ReloadCommissionParameters();  // returns quietly
  EXPECT_EQ(CommLineComsn(&line), -1);
  EXPECT_EQ(CommOrdComsn(&order), -1);
  EXPECT_EQ(CommOrdComsnMatrix(&order, &matrix), -1);
  InstallCommissionApp(before);
}

// The loaded library's exports, found by name.
struct LoadedCommission {
  void* handle = nullptr;
  decltype(&::CommLineInv) lineInv = nullptr;
  decltype(&::CommOrdSize) ordSize = nullptr;
  decltype(&::ReloadCommissionParameters) reload = nullptr;
  decltype(&::CommLineComsn) line = nullptr;
  decltype(&::CommOrdComsn) order = nullptr;
  decltype(&::CommOrdComsnMatrix) matrix = nullptr;

  bool Load() {
    handle = dlopen(COMMISSION_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return false;
    lineInv = reinterpret_cast<decltype(lineInv)>(dlsym(handle, "CommLineInv"));
    ordSize = reinterpret_cast<decltype(ordSize)>(dlsym(handle, "CommOrdSize"));
    reload = reinterpret_cast<decltype(reload)>(dlsym(handle, "ReloadCommissionParameters"));
    line = reinterpret_cast<decltype(line)>(dlsym(handle, "CommLineComsn"));
    order = reinterpret_cast<decltype(order)>(dlsym(handle, "CommOrdComsn"));
    matrix = reinterpret_cast<decltype(matrix)>(dlsym(handle, "CommOrdComsnMatrix"));
    return lineInv && ordSize && reload && line && order && matrix;
  }
  ~LoadedCommission() {
    if (handle) dlclose(handle);
  }
};

using CommissionLibrary = CommissionTest;

}  // namespace

TEST(CommissionExports, ShowsExactlyItsSixExports) {
  EXPECT_EQ(testsupport::ExportedFunctions(COMMISSION_LIBRARY_FILE), kExports);
}

TEST(CommissionExports, AnExceptionBecomesTheFailureValue) {
  ExpectFailureValues<LibraryError>();
  ExpectFailureValues<NotAnException>();
  ExpectFailureValues<std::bad_alloc>();
}

TEST(CommissionExports, MissingRecordsAreFailures) {
  CommissionOrder order{};
  CommissionMatrix matrix{};
  EXPECT_EQ(CommLineComsn(nullptr), -1);
  EXPECT_EQ(CommOrdComsn(nullptr), -1);
  EXPECT_EQ(CommOrdComsnMatrix(nullptr, &matrix), -1);
  EXPECT_EQ(CommOrdComsnMatrix(&order, nullptr), -1);
}

// A program's view: from its first call the library answers with the loaded
// parameters, never with its initial ones (which would be per-line commission
// on the "MARGIN" table).
TEST_F(CommissionLibrary, WorksFromTheFirstCall) {
  fixture::PutUnrelatedControl();
  LoadedCommission lib;
  ASSERT_TRUE(lib.Load()) << dlerror();

  EXPECT_FALSE(lib.lineInv());
  EXPECT_FALSE(lib.ordSize());
  CommissionLine line{2, 10, 6, 0, 0, "AB", 99};
  EXPECT_EQ(lib.line(&line), 0);
  EXPECT_EQ(line.CommissionAmount, 0);  // no table type: no line commission
  CommissionOrder order{750, 0, 0, 1000, 0, 99};
  EXPECT_EQ(lib.order(&order), 0);
  EXPECT_FLOAT_EQ(order.CommissionAmount, 20);  // the margin table, salesman cost, on sales

  testdata::PutControlText("SLS_CONTROL.COMM_TABLE", "MARGIN");
  lib.reload();
  EXPECT_EQ(lib.line(&line), 0);
  EXPECT_FLOAT_EQ(line.CommissionAmount, 0.6f);
  CommissionMatrix matrix{};
  EXPECT_EQ(lib.matrix(&order, &matrix), 0);
  EXPECT_EQ(order.CommissionAmount, 0);
  EXPECT_FLOAT_EQ(matrix.CellCommission[0], 20);
  EXPECT_EQ(matrix.BracketUsed[1], 1);

  testdata::PutControlFlag("SLS_CONTROL.LINE_INV", true);
  lib.reload();
  EXPECT_TRUE(lib.lineInv());
  EXPECT_EQ(lib.matrix(&order, &matrix), 0);
  EXPECT_EQ(matrix.BracketUsed[0], 0);
  EXPECT_EQ(matrix.CellCommission[0], 0);
}
