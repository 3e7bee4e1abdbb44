// The rules of the profile dialogs, kept apart from the widgets so that they
// run without a window.
#pragma once

#include <vector>

#include "cstring.h"
#include "tamselapp.h"

// One row of the profile list: the slot ("ID3"), laptop id, company, folder.
struct CProfileRow {
  CString profile;
  CString laptopId;
  CString company;
  CString location;
};

class CProfileListModel {
 public:
  enum Mode { kSelection = 0, kManagement = 1 };

  // activeLocation: the profile this process uses (management mode refuses
  // to disable it).
  CProfileListModel(int mode, CProfileUi& ui, const CString& activeLocation = CString());

  int GetMode() const { return m_mode; }
  // Re-reads the enabled slots, in slot order.
  void Fill();
  const std::vector<CProfileRow>& Rows() const { return m_rows; }

  // OK in selection mode with the first selected row (-1: none). true when
  // the dialog may end with OK; SelectedSection() then names the profile.
  bool Ok(int row);
  const CString& SelectedSection() const { return m_selectedSection; }

  // Add Profile: the creation dialog for the first free slot (none when all
  // ten are in use), then the list again.
  void AddProfile();
  // Disable Profile with the first selected row (-1: none).
  void DisableProfile(int row);

 private:
  // "Profiles\" + the row's first column + "\"; empty for no row.
  CString RowSection(int row) const;

  int m_mode;
  CString m_selectedSection;
  CProfileUi& m_ui;
  CString m_activeLocation;
  std::vector<CProfileRow> m_rows;
};

class CCreateProfileModel {
 public:
  // Proposes the first free slot and its default folder under the Documents
  // folder; all fields stay empty when no slot is free.
  CCreateProfileModel();

  const CString& LaptopId() const { return m_laptopId; }
  // Laptop ids are kept in upper case.
  void SetLaptopId(const CString& id);
  const CString& Section() const { return m_section; }
  const CString& DatabaseFolder() const { return m_databaseFolder; }

  // OK: writes the new profile and returns true; refuses (with a message)
  // while the laptop id is empty.
  bool Ok();

 private:
  CString m_laptopId;
  CString m_section;
  CString m_databaseFolder;
};
