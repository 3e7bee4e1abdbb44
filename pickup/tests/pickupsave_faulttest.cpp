// The pickup's save on a disk that fails: writes or syncs of the pickup
// files fail after 0, 1, 2, ... calls, until the save gets through without
// meeting a fault. Whatever happens, the stored pickup is as it was or as
// saved, never in between, and a save that failed leaves the pickup open,
// unsaved and whole, so that the next one stores it all.
#include <gtest/gtest.h>

#include <string>

#include "faultvfs.h"
#include "msgbox.h"
#include "pickupdocfixture.h"
#include "recmgr.h"

using namespace pickupfixture;

namespace {

// What a stored pickup holds that a save changes.
struct Shape {
  int pieces = -1;
  std::vector<std::pair<CString, int>> lines;  // item key and quantity, in line order
  bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const CPickup& p) {
  Shape s{p.PieceCount, {}};
  for (const auto& l : p.Items) s.lines.push_back({l->ItemKey, l->Quantity});
  return s;
}

Shape ShapeOfAll() {
  const auto all = AllStored();
  return all.empty() ? Shape{} : ShapeOf(all.front());
}

class PickupSaveFaults : public PickupTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(faultvfs::Install()); }
  void TearDown() override {
    faultvfs::Clear();
    PickupTest::TearDown();
    RecMgrStop();
  }
};

}  // namespace

TEST_F(PickupSaveFaults, FailedSaveLeavesTheStoredPickupAsItWas) {
  msgbox::Script answers;
  struct Series {
    faultvfs::Kind kind;
    const char* file;
  };
  const Series series[] = {{faultvfs::kWrite, "PCKITEM"},
                           {faultvfs::kWrite, "PICKUP.DB"},
                           {faultvfs::kSync, "PCKITEM"},
                           {faultvfs::kSync, "PICKUP.DB"}};
  int round = 0;
  for (const Series& s : series) {
    ++round;
    // The first series saves a new pickup, the later ones change it.
    if (round == 1) {
      StartPickup();
    } else {
      m_doc->OpenByNumber(AllStored().front().Number);
    }
    ASSERT_TRUE(m_doc->IsOrderOpen());
    for (int i = 0; i < 3; ++i) Add(i % 2 ? kItemB : kItemA, CString::Formatted("INV%05d", round * 10 + i));
    m_doc->SetLineQuantity(0, round + 1);
    const Shape before = ShapeOfAll();
    int failed = 0;
    for (long n = 0;; ++n) {
      SCOPED_TRACE(std::string(faultvfs::KindName(s.kind)) + " of " + s.file + " fails after " + std::to_string(n));
      const int lines = m_doc->CurrentPickup().GetItemCount();
      const int pieces = m_doc->GetPieceCount();
      RecMgrStop();
      faultvfs::FailAfter(s.kind, n, s.file);
      const bool saved = m_doc->OnPickupSave();
      const bool met = faultvfs::Failures(s.kind) > 0;
      faultvfs::Clear();
      RecMgrStop();
      EXPECT_EQ(RecMgrCheckFile("PICKUP.DB"), recmgr::kOk);
      EXPECT_EQ(RecMgrCheckFile("PCKITEM.DB"), recmgr::kOk);
      if (saved) {
        const Shape after = ShapeOfAll();
        EXPECT_EQ(after.pieces, pieces);
        EXPECT_EQ(static_cast<int>(after.lines.size()), lines);
        // A fault met after the first file committed does not fail the
        // save: the record manager finishes the others from the redo.
        EXPECT_TRUE(failed > 0 || met) << "the faults never met the save";
        break;
      }
      ++failed;
      // Nothing of it was stored, and nothing of it was lost.
      EXPECT_EQ(ShapeOfAll(), before);
      EXPECT_TRUE(m_doc->IsOrderOpen());
      EXPECT_TRUE(m_doc->CurrentPickup().LinesChanged);
      EXPECT_EQ(m_doc->CurrentPickup().GetItemCount(), lines);
      if (HasFailure()) return;
      ASSERT_TRUE(met) << "a save that met no fault failed";
      ASSERT_LT(n, 2000) << "the save never got through";
    }
  }
}
