// The library's state and selection rules, free of any window.
#pragma once

#include "cstring.h"

// The profile slots and their registry sections.
namespace profiles {
constexpr int kSlots = 10;
// "Profiles\ID%d\"
CString SlotSection(int slot);
// A section followed by one of its sub-sections ("Profiles\ID3\" + "Generic").
CString SubSection(const CString& section, const char* name);
// A missing Enabled counts as 0: a free slot.
bool IsEnabled(const CString& section);
// The lowest free slot, or -1 when all ten are in use.
int FirstFreeSlot();
}  // namespace profiles

// The profile dialogs that the selection and the manager open. The rules
// reach them only through this interface: the dialogs library installs its Qt
// dialogs (profiledlgs.h), tests give an instance scripted answers. (Messages
// go through msgbox, as everywhere in the suite.)
class CProfileUi {
 public:
  virtual ~CProfileUi() = default;
  // The profile list in selection mode. true when it ended with OK; `section`
  // is then the chosen profile's section.
  virtual bool ChooseProfile(CString& section) = 0;
  // The profile list in management mode. `activeLocation` is the profile this
  // process uses, which may not be disabled.
  virtual void ManageProfiles(const CString& activeLocation) = 0;
  // The creation dialog for the first free slot; true when it ended with OK
  // (the new profile is then written).
  virtual bool CreateProfile() = 0;
};

// The dialogs of every instance that was given none. Until the dialogs
// library installs its own, every call throws, which the exports turn into
// their failure value; nullptr restores that.
void InstallProfileUi(CProfileUi* ui);
CProfileUi& InstalledProfileUi();

class CTamselApp {
 public:
  // nullptr: the installed dialogs.
  explicit CTamselApp(CProfileUi* ui = nullptr) : m_ui(ui) {}

  void SetUi(CProfileUi* ui) { m_ui = ui; }
  CProfileUi& Ui() { return m_ui ? *m_ui : InstalledProfileUi(); }

  int SelectProfile(int force, char* section);
  int ChangeProfileLocation(const CString& section);
  void ManageProfiles();
  CString ProfileLocation();
  CString ProfileDatabaseLocation();

  // Makes an enabled section the active profile and its folder the current
  // directory; a disabled one changes nothing.
  void ActivateProfile(const CString& section);
  void ResolveActiveProfile(int force);

 private:
  CString m_profileLocation;  // "Profiles\ID%d\", empty until a profile is active
  CString m_databaseFolder;   // its DatabaseDir as read when it was activated
  CProfileUi* m_ui;
};

// The one instance of the process.
CTamselApp& TamselApp();
