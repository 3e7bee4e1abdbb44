// The price book and the programs it works for: who takes an item and
// whether the user is asked, the bytes the shared block carries, the
// relays of the display dialogs' questions, and a block that cannot be
// opened.
#include "handoff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booktables.h"
#include "msgbox.h"
#include "pricebookmodel.h"
#include "scratchruntime.h"
#include "scratchtest.h"

using namespace pricebook;

namespace {

class HandOff : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    m_runtime = std::make_unique<ScratchRuntime>(m_dir.path());
    m_block = qipc::SharedBlock::Create();
  }
  void TearDown() override {
    m_block = {};
    m_runtime.reset();
    ScratchTest::TearDown();
  }
  HandOffUi Ui() {
    HandOffUi ui;
    ui.askAddTo = [this](const AddToQuestion& q) {
      m_questions.push_back(q);
      return m_answer;
    };
    ui.noSpecialOrderItems = [this] { return m_noSpecials; };
    ui.beep = [this] { ++m_beeps; };
    return ui;
  }
  // Who got the item: "order ITEM1       CS ", or "".
  std::string Receiver() const {
    for (const auto* p : {&m_programs.order, &m_programs.pickup, &m_programs.inventory})
      if (!p->added.empty())
        return std::string(p == &m_programs.order ? "order " : p == &m_programs.pickup ? "pickup " : "inventory ") +
               p->added.back().toStdString();
    return "";
  }

  std::unique_ptr<ScratchRuntime> m_runtime;
  qipc::SharedBlock m_block;
  booktest::FakePrograms m_programs;
  std::vector<AddToQuestion> m_questions;
  int m_answer = 0;
  bool m_noSpecials = false;
  int m_beeps = 0;
};

// The state of a program in a case: not running, running without an
// editable document, or editable.
enum State { kOff, kOpen, kEditable };

void Apply(booktest::FakeProgram& p, State s) {
  p.running = s != kOff;
  p.editable = s == kEditable;
}

}  // namespace

// Every program that runs is asked in turn whether it takes items; with
// two or more the user chooses among them (the others' buttons disabled,
// the first preselected), Cancel leaving none; the order program refuses a
// special-order item while those are not sold; nobody to take it, a beep.
TEST_F(HandOff, WhoTakesTheItemAndWhetherTheUserIsAsked) {
  struct Case {
    const char* name;
    State order, pickup, inventory;
    const char* status;
    bool noSpecials;
    int answer;
    const char* question;  // enabled buttons and the preselected one, "" for none
    const char* receiver;
    int beeps;
    bool refused;
  };
  const Case cases[] = {
      {"only the pickup", kOpen, kEditable, kOff, "A-ACTIVE", false, 0, "", "pickup ITEM1       CS ", 0, false},
      {"only the order", kEditable, kOff, kOpen, "A-ACTIVE", false, 0, "", "order ITEM1       CS ", 0, false},
      {"order and inventory, Inventory chosen", kEditable, kOpen, kEditable, "A-ACTIVE", false, 2, "101 0",
       "inventory ITEM1       CS ", 0, false},
      {"order and inventory, Order kept", kEditable, kOpen, kEditable, "A-ACTIVE", false, 0, "101 0",
       "order ITEM1       CS ", 0, false},
      {"pickup and inventory", kOff, kEditable, kEditable, "", false, 1, "011 1", "pickup ITEM1       CS ", 0, false},
      {"Cancel", kEditable, kEditable, kEditable, "A-ACTIVE", false, -1, "111 0", "", 1, false},
      {"special order refused", kEditable, kEditable, kOff, "SPECIAL ORDER", true, 0, "110 0", "", 0, true},
      {"special order allowed", kEditable, kOff, kOff, "SPECIAL ORDER", false, 0, "", "order ITEM1       CS ", 0,
       false},
      {"special order to the pickup", kOpen, kEditable, kOff, "S-SPECIAL", true, 0, "", "pickup ITEM1       CS ", 0,
       false},
      {"nobody editable", kOpen, kOpen, kOpen, "A-ACTIVE", false, 0, "", "", 1, false},
      {"nobody running", kOff, kOff, kOff, "A-ACTIVE", false, 0, "", "", 1, false},
  };
  for (const Case& c : cases) {
    m_programs = {};
    m_questions.clear();
    m_beeps = 0;
    Apply(m_programs.order, c.order);
    Apply(m_programs.pickup, c.pickup);
    Apply(m_programs.inventory, c.inventory);
    m_noSpecials = c.noSpecials;
    m_answer = c.answer;
    msgbox::Script script;
    HandOffItem(m_programs.Link(), Ui(), "ITEM1       ", "CS ", c.status);
    std::string question;
    if (!m_questions.empty()) {
      for (bool on : m_questions[0].enabled) question += on ? '1' : '0';
      question += " " + std::to_string(m_questions[0].preselected);
    }
    EXPECT_EQ(m_questions.size(), question.empty() ? 0u : 1u) << c.name;
    EXPECT_EQ(question, c.question) << c.name;
    EXPECT_EQ(Receiver(), c.receiver) << c.name;
    EXPECT_EQ(m_beeps, c.beeps) << c.name;
    ASSERT_EQ(script.Shown().size(), c.refused ? 1u : 0u) << c.name;
    if (c.refused) {
      EXPECT_EQ(script.Shown()[0].text, "Cannot order special order items");
    }
  }
}

// The bytes the other programs read: the item to authorise as
// "%s\t%s\t%s\t%s" cut to 48 characters, the item unit to add as
// "%12.12s%3.3s" with the NUL at offset 22; a fill's customer from the
// order program's answer at offset 0.
TEST_F(HandOff, BlockBytesAsTheOtherProgramsReadThem) {
  m_programs.order.running = true;
  m_programs.order.customer = "100101";
  m_programs.order.hostFlag = 1;
  COrderQuestions questions(m_programs.Link());
  CString customer = "stale";
  int host = 7;
  questions.Begin(customer, host);
  EXPECT_EQ(customer, "100101");
  EXPECT_EQ(host, 1);
  CItem item;
  item.ItemNumber = "ITEMNUMBER-TWELVE-LONG";
  item.Category = "CATEGORYLONG";
  item.MajorCategory = "MAJORLONG";
  item.ProductLine = "PRODUCTLINELONG";
  EXPECT_TRUE(questions.AcceptItem(item));
  questions.End();
  ASSERT_EQ(m_programs.blocks.size(), 3u);
  const std::string& accept = m_programs.blocks[2];
  EXPECT_EQ(accept.substr(0, 7), std::string("100101\0", 7));
  EXPECT_EQ(accept.substr(7, 49), std::string("ITEMNUMBER-TWELVE-LONG\tCATEGORYLONG\tMAJORLONG\tPR") + '\0');

  m_programs.blocks.clear();
  HandOffItem(m_programs.Link(), Ui(), "ITEM-NUMBER-LONGER", "CASES", "");
  ASSERT_EQ(m_programs.blocks.size(), 2u);  // editable?, then the item
  const std::string& add = m_programs.blocks[1];
  EXPECT_EQ(add.substr(7, 16), std::string("ITEM-NUMBER-CAS") + '\0');
  EXPECT_EQ(add.substr(23, 33), std::string(33, '\0'));
  EXPECT_EQ(m_programs.messages.back(), "order " + std::to_string(qipc::WM_SHAREDADDITEM) + " 1");
}

// No block: a fill has no customer and lists every item, a hand-off does
// nothing; the order program is never asked.
TEST_F(HandOff, WithoutABlockNothingIsAsked) {
  m_programs.order.running = true;
  m_programs.order.customer = "100101";
  ProgramLink link = m_programs.Link();
  link.openBlock = [] { return qipc::SharedBlock(); };
  COrderQuestions questions(link);
  CString customer;
  int host = 0;
  questions.Begin(customer, host);
  EXPECT_TRUE(customer.IsEmpty());
  EXPECT_TRUE(questions.AcceptItem(CItem()));
  HandOffItem(link, Ui(), "ITEM1       ", "CS ", "");
  EXPECT_TRUE(m_programs.messages.empty());
  EXPECT_EQ(m_beeps, 0);
}

// The display dialogs' questions go to the order program, else the pickup
// program; with neither, only an item may be sold. Their items go to the
// one that takes them, the user choosing between order and pickup.
TEST_F(HandOff, RelaysOfTheDisplayDialogs) {
  for (qipc::WParam code = 0; code <= 5; ++code)
    EXPECT_EQ(RelaySharedRequest(m_programs.Link(), code, 0), code == qipc::SRQ_ACCEPTITEM ? 1 : 0) << code;
  EXPECT_EQ(RelaySharedAddItem(m_programs.Link(), Ui(), 1, 0), 0);

  m_programs.pickup.running = true;
  EXPECT_EQ(RelaySharedRequest(m_programs.Link(), qipc::SRQ_HOSTFLAG, 0), 1);
  EXPECT_EQ(m_programs.messages.back(), "pickup " + std::to_string(qipc::WM_SHAREDREQUEST) + " 4");
  m_programs.order.running = true;
  EXPECT_EQ(RelaySharedRequest(m_programs.Link(), qipc::SRQ_GETCUSTOMER, 0), 1);
  EXPECT_EQ(m_programs.messages.back(), "order " + std::to_string(qipc::WM_SHAREDREQUEST) + " 3");

  // Both editable: the user picks the pickup; the dialog's item reaches it.
  qipc::SetRequestText(*m_block, "ITEM2       EA ");
  m_answer = kTakePickup;
  EXPECT_EQ(RelaySharedAddItem(m_programs.Link(), Ui(), 1, 0), 1);
  ASSERT_EQ(m_questions.size(), 1u);
  EXPECT_EQ(m_questions[0].enabled, (std::array<bool, 3>{true, true, false}));
  EXPECT_EQ(m_questions[0].preselected, 0);
  EXPECT_EQ(Receiver(), "pickup ITEM2       EA ");
  m_programs.pickup.editable = false;
  EXPECT_EQ(RelaySharedAddItem(m_programs.Link(), Ui(), 1, 0), 1);
  EXPECT_EQ(m_questions.size(), 1u);
  EXPECT_EQ(Receiver(), "order ITEM2       EA ");
}

// Add To Order hands the selected entry on (the item padded to 12, the
// unit to 3); without a selected entry it beeps.
TEST_F(HandOff, AddToOrderTakesTheSelectedEntry) {
  booktest::Put<CItemDB>(booktest::Item("ITEM1"));
  booktest::Put<CItemUnitDB>(booktest::Unit("ITEM1", "CS"));
  booktest::Put<CItemUnitDB>(booktest::Unit("ITEM1", "EA"));
  m_programs.order.running = true;
  PriceBookPorts ports;
  ports.costLevel = [] { return 1; };
  ports.programs = m_programs.Link();
  ports.handOff = Ui();
  ports.beep = [this] { ++m_beeps; };
  CPriceBookModel m("Profiles\\ID0\\", ports);
  m.OnAddToOrder();
  EXPECT_EQ(m_beeps, 1);
  EXPECT_TRUE(m_programs.messages.empty());
  m.BeginList();
  m.AddItemLines(booktest::Item("ITEM1"));
  m.EndList("Category:", "CANNED");
  m.OnSelectEntry(1);
  m.OnAddToOrder();
  EXPECT_EQ(Receiver(), "order ITEM1       EA ");
}
