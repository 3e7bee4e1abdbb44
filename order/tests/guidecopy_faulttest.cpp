// The guide copy on a disk that fails: reads, writes or syncs of the local
// guide files fail after 0, 1, 2, ... calls, until the copy gets through
// without meeting a fault. Whatever happens, the guide copied over holds
// its old lines or all of the copied ones, a new guide is there whole or not
// at all, the save never sees part of a source guide, a copy that did not
// happen is reported, and a retry then gets through whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faultvfs.h"
#include "guidecopymodel.h"
#include "guidefixture.h"
#include "guidemodels.h"
#include "lineitem.h"
#include "msgbox.h"
#include "recmgr.h"
#include "scratchtest.h"

namespace {

using guidefixture::GuideLines;

class GuideCopyFaults : public testsupport::ScratchTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(faultvfs::Install()); }
  void TearDown() override {
    faultvfs::Clear();
    RecMgrStop();
    ScratchTest::TearDown();
  }
};

std::vector<CString> Items(const std::vector<guidefixture::SavedLine>& lines) {
  std::vector<CString> out;
  for (const auto& l : lines) out.push_back(TrimBlanks(l.item));
  return out;
}

bool HasHeader(const char* number) {
  CGuideHdrDB hdrs;
  CGuideHdr h;
  return hdrs.Open(CGuideHdrDB::kLocalFileName) == 0 && hdrs.GetRecord(h, number, 0) == 0;
}

}  // namespace

TEST_F(GuideCopyFaults, CopyLeavesTheTargetGuideWholeOrAsItWas) {
  const std::vector<CString> copied = {"ITEMB3", "ITEMB1", "ITEMB2"};
  std::vector<CString> old;
  for (int i = 1; i <= 10; ++i) old.push_back(CString::Formatted("OLD%d", i));
  const faultvfs::Kind kinds[] = {faultvfs::kRead, faultvfs::kWrite, faultvfs::kSync};
  int run = 0;
  for (bool replace : {true, false}) {
    for (faultvfs::Kind kind : kinds) {
      for (long n = 0;; ++n) {
        SCOPED_TRACE(std::string(replace ? "replacing, " : "creating, ") + faultvfs::KindName(kind) + " fails after " +
                     std::to_string(n));
        RecMgrStop();
        const std::filesystem::path folder = Dir() / ("run" + std::to_string(++run));
        std::filesystem::create_directory(folder);
        std::filesystem::current_path(folder);
        guidefixture::CopyScenario();
        if (HasFailure()) return;

        msgbox::Script answers;
        size_t handed = 0;
        CGuideCopyModel m(guidefixture::kCopyingCustomer,
                          [&](std::vector<CLineItem*> lines, const GuideOwner& owner, CString& saved) {
                            handed = lines.size();
                            CGuideSaveModel save(std::move(lines), owner);
                            if (replace) {
                              save.SetCreate(false);
                              save.Select(0);  // the customer's own guide 000004
                            }
                            if (!save.Save()) return false;
                            saved = save.SavedGuide();
                            return true;
                          });
        int source = -1;
        for (size_t i = 0; i < m.Nodes().size() && source < 0; ++i)
          if (m.Nodes()[i].entry >= 0 && m.Entries()[m.Nodes()[i].entry].guideNumber == "000002")
            source = static_cast<int>(i);
        ASSERT_GE(source, 0);
        m.Select(source);

        RecMgrStop();  // every read of the copy comes from the disk
        faultvfs::FailAfter(kind, n, "LGDE");
        const bool ok = m.Copy();
        const bool met = faultvfs::Failures(kind) > 0;
        faultvfs::Clear();
        RecMgrStop();

        EXPECT_EQ(RecMgrCheckFile(CGuideHdrDB::kLocalFileName), recmgr::kOk);
        EXPECT_EQ(RecMgrCheckFile(CGuideItemDB::kLocalFileName), recmgr::kOk);
        EXPECT_TRUE(handed == 0 || handed == copied.size()) << handed;  // never part of the source
        EXPECT_EQ(Items(GuideLines("000002")), copied);                 // the source stays
        if (ok) {
          EXPECT_EQ(m.NewGuide(), replace ? "000004" : "000005");
          EXPECT_EQ(Items(GuideLines(m.NewGuide().c_str())), copied);
          EXPECT_EQ(Items(GuideLines("000004")), replace ? copied : old);
        } else {
          EXPECT_TRUE(m.NewGuide().IsEmpty());
          EXPECT_EQ(Items(GuideLines("000004")), old);
          // No new guide shows (a failed End stored nothing of it), and
          // the copy goes through once the disk works, under the same number.
          EXPECT_FALSE(HasHeader("000005"));
          EXPECT_TRUE(Items(GuideLines("000005")).empty());
          EXPECT_FALSE(answers.Shown().empty());  // the failure is reported
          ASSERT_TRUE(m.Copy());
          EXPECT_EQ(m.NewGuide(), replace ? "000004" : "000005");
          EXPECT_EQ(Items(GuideLines(m.NewGuide().c_str())), copied);
        }
        if (HasFailure()) return;
        if (!met) {
          EXPECT_TRUE(ok);
          break;
        }
        ASSERT_LT(n, 2000) << "the copy never got through";
      }
    }
  }
}
