/*
 * Holds the rules behind the profile dialogs without any widgets: host and block size checks, the
 * rows of the selection, and loading, validating and saving a profile. The selection model reads
 * the database into rows of text, and its actions take a row index, check it with HasRow() and
 * read the rows again after a change. The editor model loads a record into plain fields, which its
 * owner updates before a save writes them back. Actions that a dialog waits for return IdOk on
 * success and 0 when it should stay open.
 */
#include "commprofilemodels.h"

#include "msgbox.h"
#include "settings.h"
#include "tamsel.h"

namespace commprofile {

// Sizes double from 16: index 0 gives 16, index 1 gives 32. An index out of range, such as the -1
// of an empty combo box, gives 8192.
int BlockSizeOf(int index) { return index >= 0 && index < kBlockSizeCount ? 16 << index : 8192; }

// The inverse of BlockSizeOf(); a size that is not in the list gets the last index.
int IndexOfBlockSize(int size) {
  for (int i = 0; i < kBlockSizeCount; ++i)
    if (BlockSizeOf(i) == size) return i;
  return kBlockSizeCount - 1;
}

// Accepts exactly four decimal parts of 0 to 255 with one to three digits each, and nothing after
// them. A string that ends early fails at the missing dot or digit, before `p` can pass the
// terminator.
bool IsDottedAddress(const CString& text) {
  const char* p = text.c_str();
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && *p++ != '.') return false;
    int digits = 0;
    int value = 0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + (*p++ - '0');
      // Stopping at the fourth digit also keeps `value` from overflowing on a long run of digits.
      if (++digits > 3) return false;
    }
    if (digits == 0 || value > 255) return false;
  }
  return *p == '\0';
}

bool IsValidHostText(const CString& text) {
  if (IsDottedAddress(text)) return true;
  const int n = text.GetLength();
  if (n == 0 || n > 253) return false;
  // The length of the current label so far; 0 right after a dot, which is how empty labels and a
  // leading '-' are noticed.
  int label = 0;
  char prev = '.';
  for (int i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '.') {
      // Ends a label: "a..b" fails for the empty one, "a-.b" for the '-' before the dot.
      if (label == 0 || prev == '-') return false;
      label = 0;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') {
      if (c == '-' && label == 0) return false;
      if (++label > 63) return false;
    } else {
      return false;
    }
    prev = c;
  }
  // The last label has no dot behind it, so it is checked here; a trailing dot fails too.
  if (label == 0 || prev == '-') return false;
  // A last label of digits alone would be read as a number, not a name:
  // "256.1.1.1" is a bad address, never a host called that.
  for (int i = n - label; i < n; ++i)
    if (text[i] < '0' || text[i] > '9') return true;
  return false;
}

CString DefaultProfile() { return settings::GetProfileString(ProfileLocation() + "Communications", "DefaultProfile", ""); }

void SetDefaultProfile(const CString& number) {
  settings::WriteProfileString(ProfileLocation() + "Communications", "DefaultProfile", number);
}

}  // namespace commprofile

// ---- selection ----

CSelProfileModel::CSelProfileModel(Ports ports) : m_ports(std::move(ports)) {}

void CSelProfileModel::Fill() {
  m_rows.clear();
  CString def = commprofile::DefaultProfile();
  // With no default set, an empty string would match a record whose number is empty and mark it
  // "(D)".
  if (def.IsEmpty()) def = " ";
  CModemProfileDB db;
  if (db.Open() != 0) return;
  CModemProfile p;
  for (int s = db.GetFirstRecord(p); s == 0; s = db.GetNextRecord(p)) {
    // Four columns joined by tabs: number, "(D)" or nothing, name, host. The tab after the mark is
    // added in either case, so the later columns keep their places.
    CString row = p.ProfileNumber;
    row += "\t";
    if (p.ProfileNumber == def) row += "(D)";
    row += "\t";
    row += p.ProfileName;
    row += "\t";
    row += p.HostAddress;
    m_rows.push_back(row);
  }
}

int CSelProfileModel::Start() {
  Fill();
  // Repeats until there is a row or the user declines; cancelling the editor leads back to the
  // question.
  while (m_rows.empty()) {
    if (msgbox::Show("There are no modem profiles to browse.\nWould you like to create a new one?",
                     msgbox::Buttons::YesNo, msgbox::Icon::Question) != msgbox::IdYes)
      return msgbox::IdCancel;
    if (m_ports.editProfile && m_ports.editProfile("") == msgbox::IdOk) Fill();
  }
  return 0;
}

bool CSelProfileModel::HasRow(int row) {
  if (row >= 0 && static_cast<size_t>(row) < m_rows.size()) return true;
  if (m_ports.beep) m_ports.beep();
  return false;
}

int CSelProfileModel::Select(int row) {
  if (!HasRow(row)) return 0;
  m_selected = NumberOf(row);
  return msgbox::IdOk;
}

void CSelProfileModel::Add() {
  if (m_ports.editProfile && m_ports.editProfile("") == msgbox::IdOk) Fill();
}

void CSelProfileModel::Edit(int row) {
  if (!HasRow(row)) return;
  if (m_ports.editProfile && m_ports.editProfile(NumberOf(row)) == msgbox::IdOk) Fill();
}

void CSelProfileModel::Delete(int row) {
  if (!HasRow(row)) return;
  {
    // The block ends the life of this database object before Fill() opens another one.
    CModemProfileDB db;
    int status = db.Open();
    if (status == 0) status = db.DeleteRecord(NumberOf(row));
    if (status != 0)
      msgbox::Show(CString::Formatted("Error %d deleting from modem profile Database.", status), msgbox::Buttons::Ok,
                   msgbox::Icon::Error);
  }
  Fill();
}

void CSelProfileModel::ToggleDefault(int row) {
  if (!HasRow(row)) return;
  const CString number = NumberOf(row);
  // Toggling the current default stores an empty string, which means none. Any other row replaces
  // the old default, so there is at most one number stored.
  commprofile::SetDefaultProfile(commprofile::DefaultProfile() != number ? number : CString());
  Fill();
}

// ---- editor ----

CEditProfileModel::CEditProfileModel(const CString& number) : m_number(number) {
  CModemProfile p;
  bool found = false;
  if (!number.IsEmpty()) {
    CModemProfileDB db;
    // A number that cannot be read is treated like no number: the editor starts a new profile, and
    // m_canOverwrite is not set.
    found = db.Open() == 0 && db.GetRecord(p, number) == 0;
  }
  if (!found) {
    m_title = "Creating New Profile";
    name = "Default Profile";
    return;
  }
  m_title = "Editing Profile " + number;
  m_canOverwrite = true;
  blockIndex = commprofile::IndexOfBlockSize(p.BlockSize);
  hostText = p.HostAddress;
  port = p.Port;
  // The record stores 1 for active, while ftpMode uses 0 for active and 1 for passive; Save()
  // turns it back.
  ftpMode = p.ActiveFtp == 1 ? 0 : 1;
  dialUpEntry = p.DialUpEntry;
  useDialUp = p.UseDialUp == 1;
  login = p.FtpLoginName;
  password = p.FtpPassword;
  // Filled in as well, so that a profile with an unchanged password passes the comparison in
  // Validate().
  confirmation = p.FtpPassword;
  name = p.ProfileName;
  if (commprofile::IsDottedAddress(hostText)) {
    m_addressMode = true;
    hostAddress = hostText;
  }
}

// Leaving address mode carries the address over as the host text. Entering it uses the host text
// if that is an address already, otherwise `resolved`, which may be empty.
void CEditProfileModel::SwitchMode(const CString& resolved) {
  if (m_addressMode) {
    hostText = hostAddress;
    m_addressMode = false;
    return;
  }
  hostAddress = commprofile::IsDottedAddress(hostText) ? hostText : resolved;
  m_addressMode = true;
}

// Checks the host of the current mode first, then the other fields, and reports only the first
// failure.
bool CEditProfileModel::Validate() {
  const CString host = m_addressMode ? hostAddress : hostText;
  const char* failure = nullptr;
  if (host.IsEmpty())
    failure = "The TCP/IP address is required for TCP/IP connections.";
  else if (!commprofile::IsValidHostText(host))
    failure =
        "The TCP/IP hostname or I/P address is invalid.  Please contact your system administrator for the correct "
        "values.";
  else if (useDialUp && dialUpEntry.IsEmpty())
    failure = "You must select a Dial-Up connection if you want to use the Dail-Up adapter.";
  else if (login.IsEmpty())
    failure = "An FTP login name is required.";
  else if (password != confirmation)
    failure = "Confirm password.\nPasswords don't match.";
  else if (password.GetLength() > CModemProfileDB::kMaxPassword)
    // The stored field holds 25 characters; a longer one would be cut.
    failure = "The FTP password may be at most 25 characters long.";
  if (failure) {
    msgbox::Show(failure, msgbox::Buttons::Ok, msgbox::Icon::Error);
    return false;
  }
  // Save() stores hostText alone, so in address mode the checked address has to be copied there.
  if (m_addressMode) hostText = hostAddress;
  return true;
}

int CEditProfileModel::Save(bool asNew) {
  if (!asNew && !m_canOverwrite) return 0;
  if (!Validate()) return 0;
  CModemProfileDB db;
  int status = db.Open();
  // The first save creates the table when its file does not exist yet.
  if (status == kStatusFileNotFound) status = db.CreateTable(db.GetFileName());
  if (status != 0) return 0;
  CModemProfile p;
  p.ProfileNumber = m_number;
  p.ProfileName = name;
  p.HostAddress = hostText;
  p.Port = port;
  p.FtpLoginName = login;
  p.FtpPassword = password;
  p.UseDialUp = useDialUp ? 1 : 0;
  p.DialUpEntry = dialUpEntry;
  p.ActiveFtp = ftpMode == 0 ? 1 : 0;
  p.BlockSize = commprofile::BlockSizeOf(blockIndex);
  status = asNew ? db.AddProfile(p) : db.UpdateRecord(p);
  if (status != 0) {
    msgbox::Show(CString::Formatted("Error %d writing to modem profile Database.", status), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return 0;
  }
  // Set only after a successful write.
  m_saved = p.ProfileNumber;
  return msgbox::IdOk;
}

// ---- dial-up chooser ----

CDialupSelectModel::CDialupSelectModel(const ListEntries& list) {
  CString error;
  if (list && !list(m_entries, error)) {
    // Entries delivered before the failure are dropped, so a partial list is not offered.
    m_entries.clear();
    msgbox::Show(error.IsEmpty() ? CString("Undefined RasEnumEntries Error.") : error, msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
  }
}

// Also refuses -1, the row of a list without a selection; the earlier choice then stays as it was.
int CDialupSelectModel::Ok(int row) {
  if (row < 0 || static_cast<size_t>(row) >= m_entries.size()) return 0;
  m_selected = m_entries[static_cast<size_t>(row)];
  return msgbox::IdOk;
}
