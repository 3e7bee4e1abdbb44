// The message text's line rule: a line holds at most 70 typed characters.
#pragma once

namespace mail {

constexpr int kMaxLineLength = 70;
constexpr char kEnter = '\r';
constexpr char kBackspace = '\b';

// Whether the text edit takes a typed character: never when read-only;
// while the caret's line has fewer than 70 characters (selected ones not
// counted) anything; at 70 only Enter, Backspace and the full stop.
inline bool MailEditAccepts(bool readOnly, int lineLength, int selectedInLine, char ch) {
  if (readOnly) return false;
  if (lineLength - selectedInLine < kMaxLineLength) return true;
  return ch == kEnter || ch == kBackspace || ch == '.';
}

}  // namespace mail
