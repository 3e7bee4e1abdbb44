// The transaction scope: what it keeps, what it rolls back, and whose
// transaction it ends.
#include <gtest/gtest.h>

#include <stdexcept>

#include "recmgr.h"
#include "sample_table.h"
#include "testdb.h"
#include "transaction.h"

namespace {

class TransactionScope : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    ASSERT_EQ(m_first.CreateTable("SAMPLE.DB"), 0);
    ASSERT_EQ(m_second.CreateTable("OTHER.DB"), 0);
  }
  static int Insert(CSampleDB& table, const char* code) {
    CSample s;
    s.Code = code;
    return table.InsertRecord(s);
  }

  CSampleDB m_first, m_second;
};

// Without the scope an early return between the writes left the
// transaction running, and the next Begin of the process failed.
TEST_F(TransactionScope, EndWithoutCommitRollsBackEveryFileItWrote) {
  auto writeBothThenGiveUp = [&] {
    CTableTransaction transaction(m_first);
    if (transaction.Status() != 0) return transaction.Status();
    if (int status = Insert(m_first, "A1")) return status;
    if (int status = Insert(m_second, "B1")) return status;
    return 99;  // a later step failed
  };
  EXPECT_EQ(writeBothThenGiveUp(), 99);
  EXPECT_EQ(m_first.GetRecordCount(), 0);
  EXPECT_EQ(m_second.GetRecordCount(), 0);

  // An exception on the way out rolls back as well, and the process can
  // begin again.
  EXPECT_THROW(
      {
        CTableTransaction transaction(m_first);
        ASSERT_EQ(Insert(m_first, "A2"), 0);
        throw std::runtime_error("broken invariant");
      },
      std::runtime_error);
  EXPECT_EQ(m_first.GetRecordCount(), 0);

  CTableTransaction again(m_first);
  ASSERT_EQ(again.Status(), 0);
  ASSERT_EQ(Insert(m_first, "A3"), 0);
  ASSERT_EQ(Insert(m_second, "B3"), 0);
  EXPECT_EQ(again.Commit(), 0);
  EXPECT_EQ(m_first.GetRecordCount(), 1);
  EXPECT_EQ(m_second.GetRecordCount(), 1);
  // Committed means done: the end of the scope leaves the writes alone.
}

// A scope that cannot begin because a caller's transaction runs must not
// end that transaction: Begin answers the status and leaves it, Join takes
// part in it and leaves its commit to the caller.
TEST_F(TransactionScope, CallersTransactionIsLeftToTheCaller) {
  CTableTransaction caller(m_first);
  ASSERT_EQ(caller.Status(), 0);
  ASSERT_EQ(Insert(m_first, "C1"), 0);
  {
    CTableTransaction inner(m_second);
    EXPECT_EQ(inner.Status(), recmgr::kTransactionActive);
    EXPECT_FALSE(inner.Owns());
  }
  {
    CTableTransaction joined(m_second, CTableTransaction::Mode::Join);
    EXPECT_EQ(joined.Status(), 0);
    EXPECT_FALSE(joined.Owns());
    ASSERT_EQ(Insert(m_second, "C2"), 0);
    EXPECT_EQ(joined.Commit(), 0);
  }
  // Both writes are still the caller's to undo.
  caller.Abort();
  EXPECT_EQ(m_first.GetRecordCount(), 0);
  EXPECT_EQ(m_second.GetRecordCount(), 0);
}

}  // namespace
