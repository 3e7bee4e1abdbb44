// The phone number normaliser and the keypad's rules.
#include <gtest/gtest.h>

#include "phonemodel.h"
#include "phonenumber.h"

TEST(NormalizePhoneNumber, KeepsSevenOrTenDigitsInDisplayForm) {
  struct Case {
    const char* typed;
    const char* result;
    bool accepted;
  };
  for (const Case& c : {
           Case{"4145550100", "(414) 555-0100", true},
           Case{"(414) 555-0100", "(414) 555-0100", true},  // already in display form
           Case{"414.555.0100", "(414) 555-0100", true},
           Case{"414 555 01 00 ext", "(414) 555-0100", true},
           Case{"555-1234", "(   ) 555-1234", true},       // seven digits: an empty area code
           Case{"5551234", "(   ) 555-1234", true},
           Case{"", "", true},                             // an empty number is accepted
           Case{"ask for Pat", "", true},                  // no digit at all
           Case{"--", "", true},
           Case{"1-414-555-0100", "", false},              // eleven digits
           Case{"555-123", "", false},                     // six digits
           Case{"41455501", "", false},                    // eight
           Case{"414555010012", "", false},
           Case{"\xB9\xB2\xB3-4567", "", false},           // superscript figures are no digits
       }) {
    SCOPED_TRACE(c.typed);
    CString number = c.typed;
    EXPECT_EQ(NormalizePhoneNumber(number), c.accepted);
    EXPECT_EQ(number, c.result);
  }
}

TEST(PhoneKeypad, KeysAppendTheirCharactersAndClearEmpties) {
  using M = CPhoneKeypadModel;
  struct Case {
    const char* start;
    std::vector<int> keys;
    const char* number;
  };
  for (const Case& c : {
           Case{"", {M::kIdPause, M::kIdKey9}, ",9"},
           Case{"", {M::kIdKey1, M::kIdKey2, M::kIdKey3, M::kIdKey4, M::kIdKey5, M::kIdKey6, M::kIdKey7, M::kIdKey8,
                     M::kIdKey9, M::kIdKeyStar, M::kIdKey0, M::kIdKeyHash},
                "123456789*0#"},
           Case{"414", {M::kIdKey5, M::kIdKey5}, "41455"},  // goes on from the number given
           Case{"4145550100", {M::kIdClear}, ""},
           Case{"41", {M::kIdClear, M::kIdKey0}, "0"},
           Case{"9", {M::kIdOk, M::kIdNumber, 999}, "9"},  // no keys: nothing changes
       }) {
    M model(c.start, "Enter the dial-back number");
    for (int k : c.keys) EXPECT_EQ(model.Press(k), M::FindKey(k) != nullptr);
    EXPECT_EQ(model.Number(), c.number);
  }
  // The twelve drawn keys in keypad order, then the two commands.
  std::string order;
  for (const auto& k : M::Keys()) order += k.Appends ? k.Appends : "C";
  EXPECT_EQ(order, "123456789*0#,C");
  EXPECT_STREQ(M::FindKey(M::kIdKey7)->Caption, "PRS\n7");
  EXPECT_EQ(M("", "Prompt").Prompt(), "Prompt");
}

TEST(PhoneKeypad, OpensCentredOverItsOwnerNotAboveOrLeftOfTheScreen) {
  struct Case {
    ScreenRect owner;
    int left, top;
  };
  for (const Case& c : {Case{{100, 50, 800, 600}, 400, 300}, Case{{0, 0, 300, 200}, 50, 50},
                        Case{{-400, -300, 500, 400}, 0, 0}, Case{{-50, 500, 600, 100}, 150, 500}}) {
    const ScreenRect r = CentredOver(c.owner, 200, 100);
    EXPECT_EQ(r.Left, c.left);
    EXPECT_EQ(r.Top, c.top);
    EXPECT_EQ(r.Width, 200);
    EXPECT_EQ(r.Height, 100);
  }
}
