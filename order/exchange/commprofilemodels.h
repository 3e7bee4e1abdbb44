// The communication profiles of MODEM.DB without their windows: the
// selection ("Modem Profile Selection"), the editor ("Modem Setup") and the
// chooser of a dial-up connection.
#pragma once

#include <functional>
#include <vector>

#include "cstring.h"
#include "modem.h"

namespace commprofile {

// The ten block sizes the editor offers, by combo index.
inline constexpr int kBlockSizeCount = 10;
int BlockSizeOf(int index);  // 16 << index; 8192 for any index out of range
int IndexOfBlockSize(int size);  // 9 (8192) for a size that is not one of the ten

// A dotted IPv4 address of four decimal parts 0-255, nothing else.
bool IsDottedAddress(const CString& text);
// A host name the resolver may be asked for: labels of letters, digits and
// '-' (not first or last), 1-63 characters, dots between them, at most 253 in
// all, the last not digits alone; or a dotted address. Nothing is resolved here: a name is looked up
// only when a session connects, so a save never waits on the network.
bool IsValidHostText(const CString& text);

// The active profile's default communication profile ("" when none).
CString DefaultProfile();
void SetDefaultProfile(const CString& number);

}  // namespace commprofile

// The selection: one row per profile in number order, the default marked.
class CSelProfileModel {
 public:
  struct Ports {
    // Opens the editor for the number ("" for a new profile); IDOK when it
    // wrote the profile.
    std::function<int(const CString& number)> editProfile;
    std::function<void()> beep;
  };
  explicit CSelProfileModel(Ports ports);

  // The rows: number, tab, "(D)" for the default, tab, name, tab, address.
  const std::vector<CString>& Rows() const { return m_rows; }
  void Fill();
  // Fills the list; while it is empty offers to create a profile. 0 when the
  // dialog opens, IDCANCEL when the user declined.
  int Start();
  // Each takes the selected row (-1 for none) and beeps without one. Select
  // answers IDOK (with Selected()) or 0.
  int Select(int row);
  void Add();
  void Edit(int row);
  void Delete(int row);
  // Moves the default to the row's profile, or clears it when the row is the
  // default already; the row stays selected.
  void ToggleDefault(int row);
  const CString& Selected() const { return m_selected; }

 private:
  bool HasRow(int row);
  CString NumberOf(int row) const { return m_rows[static_cast<size_t>(row)].Left(6); }

  Ports m_ports;
  std::vector<CString> m_rows;
  CString m_selected;
};

// The editor. The password is held only in the two edits' texts and the
// record the table scrambles; nothing here logs it.
class CEditProfileModel {
 public:
  // "" or a number MODEM.DB does not hold: a new profile.
  explicit CEditProfileModel(const CString& number);

  const CString& Title() const { return m_title; }
  bool CanOverwrite() const { return m_canOverwrite; }

  CString name;
  CString hostText;     // name mode
  CString hostAddress;  // address mode: the dotted address
  int blockIndex = 9;
  bool useDialUp = false;
  CString dialUpEntry;
  CString login;
  CString password;
  CString confirmation;
  int port = 21;
  int ftpMode = 0;  // 0 active, 1 passive

  bool AddressMode() const { return m_addressMode; }
  // "...": from address mode the dotted address becomes the host text (no
  // reverse lookup, which could hang the window); from name mode the host
  // text goes to the address when it is one, else the address the caller
  // resolved for it (empty when that failed).
  void SwitchMode(const CString& resolved = {});

  // The first failing rule's message, shown, and false.
  bool Validate();
  // "Overwrite Existing Profile" and "Save As New Profile": IDOK once the
  // record is written, 0 when the dialog stays open.
  int Overwrite() { return Save(false); }
  int SaveAsNew() { return Save(true); }
  // The number written by the last save.
  const CString& SavedNumber() const { return m_saved; }

 private:
  int Save(bool asNew);

  CString m_number;
  CString m_title;
  bool m_canOverwrite = false;
  bool m_addressMode = false;
  CString m_saved;
};

// The dial-up connection chooser over the dialer's list of connections.
class CDialupSelectModel {
 public:
  // The names, or false with the error text.
  using ListEntries = std::function<bool(std::vector<CString>& names, CString& error)>;
  explicit CDialupSelectModel(const ListEntries& list);
  const std::vector<CString>& Entries() const { return m_entries; }
  // IDOK with the row's name; 0 without a row.
  int Ok(int row);
  const CString& Selected() const { return m_selected; }

 private:
  std::vector<CString> m_entries;
  CString m_selected;
};
