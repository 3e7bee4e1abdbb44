// The file viewer offscreen: a line of 200 characters is there whole and
// can be scrolled to, and Close ends the dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <fstream>

#include "fileviewerdlg.h"
#include "scratchtest.h"
#include "testapp.h"

namespace {

class FileViewerView : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    testsupport::EnsureApp();
  }
};

// The edit control used to end the text at the first long line; here the
// whole line is in the document, unwrapped, with the lines after it.
TEST_F(FileViewerView, LongLineIsShownWholeAndTheLinesAfterIt) {
  const std::string longLine = std::string(150, 'A') + std::string(50, 'Z');
  std::ofstream("CONF.001", std::ios::binary) << "HEADER\r\n" << longLine << "\r\nAFTER\r\n";
  CFileViewDlg dialog("CONF.001");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.windowTitle(), "Review File");
  EXPECT_EQ(dialog.findChild<QLabel*>("id522")->text(), "CONF.001");
  QPlainTextEdit* text = dialog.findChild<QPlainTextEdit*>("id523");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->toPlainText(), QString::fromStdString("HEADER\n" + longLine + "\nAFTER"));
  EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_TRUE(text->isReadOnly());
  EXPECT_GT(text->horizontalScrollBar()->maximum(), 0);

  dialog.findChild<QPushButton*>("id2")->click();
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
