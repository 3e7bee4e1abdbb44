/*
 * Checks that scripted answers are used up in order, and that the first button answers once they
 * run out or when there is no script.
 */
#include <gtest/gtest.h>

#include "msgbox.h"

TEST(MsgBox, ScriptAnswersInOrderAndKeepsWhatWasShown) {
  msgbox::Script script({msgbox::IdNo});
  EXPECT_FALSE(msgbox::AskYesNo("Price below cost. Continue?"));
  EXPECT_TRUE(msgbox::AskYesNo("Again?"));  // dry: the first button
  EXPECT_EQ(msgbox::Show("x", msgbox::Buttons::RetryCancel), msgbox::IdRetry);
  // The calls answered after the script ran dry are recorded too: one scripted, two not.
  ASSERT_EQ(script.Shown().size(), 3u);
  EXPECT_EQ(script.Shown()[0].text, "Price below cost. Continue?");
  EXPECT_EQ(script.Shown()[0].icon, msgbox::Icon::Question);
}

TEST(MsgBox, WithoutAnApplicationTheFirstButtonAnswers) {
  EXPECT_EQ(msgbox::Show("no window here", msgbox::Buttons::YesNoCancel), msgbox::IdYes);
}
