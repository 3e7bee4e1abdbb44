// The rules of the system parameters page's two small dialogs, free of any
// window: the new password with its confirmation, and the choice of the
// user state's cost level.
#pragma once

#include "cstring.h"

// "Change Password": the new password typed twice. An empty one removes the
// password, after the user confirms it.
class CChangePasswordModel {
 public:
  CChangePasswordModel() = default;
  ~CChangePasswordModel();
  CChangePasswordModel(const CChangePasswordModel&) = delete;
  CChangePasswordModel& operator=(const CChangePasswordModel&) = delete;

  // OK with both entries: true when the dialog may close with them. Entries
  // that differ are refused with a message; an empty pair asks first.
  bool Ok(const CString& password, const CString& confirmation);
  // The password taken by the last accepted OK.
  const CString& Password() const { return m_password; }

 private:
  CString m_password;
};

// "Select Cost Level": opened on the current level, which stays the choice
// until a level is clicked.
class CStateSelModel {
 public:
  static constexpr int kLevels = 4;

  explicit CStateSelModel(int level) : m_selection(level) {}

  int Selection() const { return m_selection; }
  // The level whose button is pressed at the opening: the level 0 button for
  // a level outside 0 to 3.
  int PressedAtOpening() const { return m_selection >= 0 && m_selection < kLevels ? m_selection : 0; }
  void Click(int level) { m_selection = level; }
  // "Cost Level 0 - Customer Level" and the others.
  static const char* LevelText(int level);

 private:
  int m_selection;
};
