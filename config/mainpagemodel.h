// The rules of the system parameters page, free of any window: the values
// that name the laptop and its user (company, laptop id, minimum order
// total, contact), the suite password, the user state that the price
// library turns into the cost level, and the profile manager.
//
// The company and the others live in the profile's "Generic" section; the
// password and the user state ("Status") in the "Generic" section directly
// under the application, the same for every profile. The password is stored
// as a salted hash (suitepassword.h): a new one is held here, unhashed, only
// until the apply stores it, and wiped then. The state can be changed only
// after the access code is given ("Security" / "AccessCode", a salted hash
// of the code in capitals; none set: never), and never while the host
// controls it (CONTROL.DB's "CALL_REMOTE.COST_LEVEL"). The lock guards this
// editor only: the distributor's real control is that key.
#pragma once

#include <functional>

#include "cstring.h"

// The word of the user state that the price library maps back to a level:
// "CUSTOMER" 0 (and any other level), "SALESREP" 1, "SALESMNGR" 2,
// "SUPERSALES" 3.
const char* UserStateWord(int level);

// Where the access code's hash is kept.
constexpr const char* kAccessCodeSection = "Security";
constexpr const char* kAccessCodeValue = "AccessCode";

// What the page reaches outside itself. Default() binds the profile and
// price libraries and CONTROL.DB of the current directory; the dialogs are
// the view's (each answers false for Cancel).
struct MainPagePorts {
  std::function<CString()> currentProfile;  // the profile library's ProfileLocation
  std::function<int()> costLevel;           // the price library's CostLevel
  std::function<bool()> hostControlsState;  // CONTROL.DB holds "CALL_REMOTE.COST_LEVEL"
  std::function<void()> manageProfiles;     // the profile library's ManageProfiles
  // "Enter Password": the old password, or the access code.
  std::function<bool(CString& entered)> askPassword;
  // "Change Password": the new password, confirmed (empty: none).
  std::function<bool(CString& password)> askNewPassword;
  // "Select Cost Level", opened on `level`; on OK `level` is the choice.
  std::function<bool(int& level)> selectLevel;

  static MainPagePorts Default();
};

// Whether CONTROL.DB of the current directory holds the host's
// "CALL_REMOTE.COST_LEVEL" (false when it cannot be opened).
bool HostControlsCostLevel();

class CMainPageModel {
 public:
  enum Field { kCompanyName, kLaptopId, kMinOrderTotal, kContactName, kContactPhone, kFieldCount };
  // 0: the state may be changed; 1: only after the access code; 2: the host
  // controls it.
  enum Lock { kUnlocked = 0, kLocked = 1, kHostControlled = 2 };
  static constexpr int kLaptopIdLength = 7;

  // profileLocation: the section prefix the program chose at its start. When
  // the profile library now names another one, the user is told and the
  // page (and the program) go on with that one.
  explicit CMainPageModel(CString& profileLocation, MainPagePorts ports = MainPagePorts::Default());
  ~CMainPageModel();
  CMainPageModel(const CMainPageModel&) = delete;
  CMainPageModel& operator=(const CMainPageModel&) = delete;

  // --- The edits. The minimum order total is held as typed. ---
  const CString& Value(Field field) const { return m_values[field]; }
  // The laptop id is cut to its 7 characters.
  void SetValue(Field field, const CString& text);

  // --- The buttons. ---
  // Asks for the password in force first (once until the apply), then for
  // the new one; nothing is written before the apply.
  void ChangePassword();
  // Asks for the access code while the state is locked, then for the level.
  void ChangeState();
  void ManageProfiles();

  // The apply, and the save once more after OK: the values into the
  // profile's "Generic", the password and (while unlocked) the state into the
  // top level's, in one rewrite of the settings file. false, with nothing
  // written, when the minimum order total is no whole number or the file
  // could not be written (the user was told; the page keeps its values).
  bool SaveParameters();
  // Whether the minimum order total as typed is a whole number.
  bool MinOrderTotalIsWhole() const;

  // --- What the page shows. ---
  bool CheckModified() const;
  CString ProfileText() const;
  CString StateText() const;
  CString PasswordText() const;
  bool CanChangeState() const { return m_lock != kHostControlled; }
  int Level() const { return m_level; }
  int StateLock() const { return m_lock; }
  // A new password waits for the apply.
  bool PasswordChanged() const { return m_passwordChanged; }

 private:
  CString& m_profileLocation;
  MainPagePorts m_ports;
  CString m_values[kFieldCount];
  CString m_savedCompanyName, m_savedLaptopId;
  int m_savedMinOrderTotal = 0;
  // The stored form of the password in force (a hash, an older release's
  // scrambled form, or empty for none).
  CString m_savedPassword;
  CString m_newPassword;
  bool m_passwordChanged = false;
  int m_level = 0, m_savedLevel = 0;
  int m_lock = kLocked;
};
