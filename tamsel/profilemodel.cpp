#include "profilemodel.h"

#include "msgbox.h"
#include "settings.h"

CProfileListModel::CProfileListModel(int mode, CProfileUi& ui, const CString& activeLocation)
    : m_mode(mode), m_ui(ui), m_activeLocation(activeLocation) {}

void CProfileListModel::Fill() {
  m_rows.clear();
  for (int n = 0; n < profiles::kSlots; ++n) {
    const CString section = profiles::SlotSection(n);
    if (!profiles::IsEnabled(section)) continue;
    const CString generic = profiles::SubSection(section, "Generic");
    m_rows.push_back({CString::Formatted("ID%d", n), settings::GetProfileString(generic, "LaptopID", ""),
                      settings::GetProfileString(generic, "CompanyName", ""),
                      settings::GetProfileString(profiles::SubSection(section, "Directories"), "DatabaseDir", "")});
  }
}

CString CProfileListModel::RowSection(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[row].profile.IsEmpty()) return CString();
  return "Profiles\\" + m_rows[row].profile + "\\";
}

bool CProfileListModel::Ok(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) {
    msgbox::Show("Profile Selection is Required.");
    return false;
  }
  const CString section = RowSection(row);
  if (section.IsEmpty()) {
    msgbox::Show("Please Select A Non-Blank Profile");
    return false;
  }
  m_selectedSection = section;
  return true;
}

void CProfileListModel::AddProfile() {
  if (profiles::FirstFreeSlot() < 0) return;
  m_ui.CreateProfile();
  Fill();
}

void CProfileListModel::DisableProfile(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  const CString section = RowSection(row);
  if (section.IsEmpty()) {
    msgbox::Show("Please Select A Non-Blank Profile To Disable");
    return;
  }
  if (section == m_activeLocation) {
    msgbox::Show("Cannot Disable Current Profile");
    return;
  }
  // Without Enabled the slot is free; the profile's other values stay for a
  // later profile in the same slot.
  settings::DeleteProfileValue(section, "Enabled");
  Fill();
}

CCreateProfileModel::CCreateProfileModel() {
  const int slot = profiles::FirstFreeSlot();
  if (slot < 0) return;
  m_section = profiles::SlotSection(slot);
  m_databaseFolder = settings::DefaultDataFolder() + CString::Formatted("/ID%d", slot);
}

void CCreateProfileModel::SetLaptopId(const CString& id) {
  m_laptopId = id;
  m_laptopId.MakeUpper();
}

bool CCreateProfileModel::Ok() {
  if (m_laptopId.IsEmpty()) {
    msgbox::Show("REMOTE ID IS REQUIRED");
    return false;
  }
  if (m_section.IsEmpty()) return false;  // no free slot to write to
  settings::WriteProfileInt(m_section, "ENABLED", 1);
  settings::WriteProfileString(profiles::SubSection(m_section, "Generic"), "LAPTOPID", m_laptopId);
  settings::WriteProfileString(profiles::SubSection(m_section, "Directories"), "DatabaseDir", m_databaseFolder);
  return true;
}
