/*
 * Pins down CString as callers see it: slicing, searching, case mapping, in-place edits,
 * formatting and conversion to and from QString. Expected text is given as Windows-1252 bytes, one
 * per character, so letters outside ASCII appear as hex escapes.
 */
#include <gtest/gtest.h>

#include <QString>
#include <clocale>

#include "cstring.h"

// Positions and counts out of range are clamped, not refused: Mid(-3, 2) starts at 0 and still
// takes two characters.
TEST(CString, SlicesClampLikeTheFramework) {
  CString s("ABCDEF");
  EXPECT_EQ(s.Mid(2), "CDEF");
  EXPECT_EQ(s.Mid(2, 2), "CD");
  EXPECT_EQ(s.Mid(10), "");
  EXPECT_EQ(s.Mid(-3, 2), "AB");
  EXPECT_EQ(s.Left(10), "ABCDEF");
  EXPECT_EQ(s.Right(2), "EF");
  EXPECT_EQ(s.Right(-1), "");
  EXPECT_EQ(s.Find('D'), 3);
  EXPECT_EQ(s.Find("EF"), 4);
  EXPECT_EQ(s.Find('Z'), -1);
  EXPECT_EQ(s.Find('A', 7), -1);
  EXPECT_EQ(CString("a/b/c").ReverseFind('/'), 3);
}

TEST(CString, CaseFollowsWindows1252LetterPairs) {
  // š/Š, œ/Œ, ž/Ž, ÿ/Ÿ, à/À, þ/Þ; ÷ and × and ß stay.
  CString s("\x9a\x9c\x9e\xff\xe0\xfe\xf7\xd7\xdf" "az");
  CString up(s);
  up.MakeUpper();
  // The literal is split before "AZ" because a hex escape takes in every hex digit that follows,
  // so A would become part of \xdf.
  EXPECT_EQ(up, CString("\x8a\x8c\x8e\x9f\xc0\xde\xf7\xd7\xdf" "AZ"));
  EXPECT_EQ(up.MakeLower(), CString("\x9a\x9c\x9e\xff\xe0\xfe\xf7\xd7\xdf" "az"));
  EXPECT_EQ(CString("abc\xe9").CompareNoCase("ABC\xc9"), 0);
  EXPECT_LT(CString("ABC").Compare("ABD"), 0);
}

TEST(CString, TrimsAndEdits) {
  CString s("  x y \t\r\n");
  EXPECT_EQ(CString(s).Trim(), "x y");
  EXPECT_EQ(CString("xxabxx").TrimLeft('x'), "abxx");
  EXPECT_EQ(CString("xxabxx").TrimRight('x'), "xxab");
  CString r("a,b,c");
  EXPECT_EQ(r.Replace(',', ' '), 2);
  EXPECT_EQ(r, "a b c");
  CString t("aXXbXX");
  EXPECT_EQ(t.Replace("XX", "X"), 2);
  EXPECT_EQ(t, "aXbX");
  CString d("abcdef");
  d.Delete(1, 2);
  d.Insert(0, "Z");
  EXPECT_EQ(d, "Zadef");
}

TEST(CString, FormatUsesTheCLocaleWhateverTheProcessLocale) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, since a later setlocale may overwrite the text the returned pointer refers to.
  std::string saved = old ? old : "C";
  // A locale with a decimal comma, if the machine has one.
  bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  CString s;
  s.Format("%10.2f|%5.1d|%s", -12.5, 7, "x");
  EXPECT_EQ(s, "    -12.50|    7|x");
  std::setlocale(LC_ALL, saved.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale here; checked the C locale only";
  CString big;
  big.Format("%300d", 1);
  EXPECT_EQ(big.GetLength(), 300);
}

TEST(CString, QStringRoundTripsEveryByteThroughWindows1252) {
  std::string all;
  // Zero is left out, so byte c sits at index c - 1.
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  CString s(all);
  QString q = s.ToQString();
  EXPECT_EQ(q.at(0x80 - 1), QChar(0x20AC));  // € at 0x80
  EXPECT_EQ(q.at(0x9F - 1), QChar(0x0178));  // Ÿ at 0x9F
  EXPECT_EQ(CString::FromQString(q), s);
  EXPECT_EQ(CString::FromQString(QString::fromUtf8("\xe4\xb8\xad")), "?");  // not in the code page
}
