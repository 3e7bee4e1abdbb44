#include "displaysmodel.h"

#include <algorithm>

#include "ipcmessages.h"
#include "ipcwindow.h"
#include "msgbox.h"
#include "price.h"
#include "settings.h"

using namespace displaylayout;

CFieldInfo::CFieldInfo(int field) : m_field(field), m_name(FieldName(field)) {}

LayoutValue CFieldInfo::Value() const {
  return LayoutValue{m_shown, m_width, m_alignment, m_sequence, m_newLine, m_label};
}

const char* RefreshClassOf(int display) {
  if (display >= kOrderList && display <= kHistoricalSummary) return "OrderAppClass";
  if (display >= kPickupList && display <= kPickupSummary) return "PickupAppClass";
  return nullptr;
}

bool SendRefreshView(int display) {
  const char* cls = RefreshClassOf(display);
  if (!cls) return false;
  const qipc::WindowRef window = qipc::FindWindow(QString::fromLatin1(cls));
  if (!window) return false;
  // Waits until the program has reloaded its columns; it repaints after.
  qipc::SendMessage(window, qipc::WM_REFRESHVIEW, 0, 0);
  return true;
}

CConfigDisplaysModel::Ports CConfigDisplaysModel::Ports::Default() {
  Ports p;
  p.costLevel = [] { return ::CostLevel(); };
  p.refresh = [](int display) { SendRefreshView(display); };
  return p;
}

CConfigDisplaysModel::CConfigDisplaysModel(Ports ports) : m_ports(std::move(ports)) {}

void CConfigDisplaysModel::Open(int display) {
  m_display = display >= 0 && display < kDisplayCount ? display : 0;
  LoadDisplay();
}

void CConfigDisplaysModel::LoadDisplay() {
  const int level = m_ports.costLevel ? m_ports.costLevel() : 0;
  m_entries.clear();
  m_selected = -1;
  const std::vector<CString> values = ReadLayoutValues(DisplaySection(m_display));
  for (int field = 0; field < kFieldCount; ++field) {
    if (!IsColumnAvailable(level, field, m_display)) continue;
    CFieldInfo entry(field);
    const CString& value = values[static_cast<size_t>(field)];
    LayoutValue v;
    if (value.IsEmpty() || !ParseLayoutValue(value, v)) {
      m_entries.push_back(entry);
      continue;
    }
    entry.m_shown = v.shown;
    entry.m_width = v.width;
    entry.m_alignment = v.alignment;
    entry.m_sequence = v.sequence;
    entry.m_newLine = v.newLine;
    entry.m_label = v.label;
    if (entry.m_shown == 0) {
      m_entries.push_back(entry);
      continue;
    }
    // Before the first entry not shown or of a greater sequence: equal
    // sequences stay in field order.
    const auto at = std::find_if(m_entries.begin(), m_entries.end(), [&](const CFieldInfo& e) {
      return e.m_shown == 0 || e.m_sequence > entry.m_sequence;
    });
    m_entries.insert(at, entry);
  }
  if (!m_entries.empty()) m_selected = 0;
  m_modified = false;
}

const CFieldInfo* CConfigDisplaysModel::Selected() const {
  return m_selected >= 0 && m_selected < RowCount() ? &m_entries[static_cast<size_t>(m_selected)] : nullptr;
}

void CConfigDisplaysModel::Changed() {
  // A longer number leaves less room: the labels keep within the value's
  // length, so that what the list shows is what a save writes.
  for (CFieldInfo& e : m_entries) e.m_label = e.m_label.Left(displaylayout::MaxLabelLength(e.Value()));
  m_modified = true;
}

CFieldInfo* CConfigDisplaysModel::SelectedEntry() { return const_cast<CFieldInfo*>(Selected()); }

void CConfigDisplaysModel::SelectRow(int row) { m_selected = row >= 0 && row < RowCount() ? row : -1; }

// The entry leaves its row for another; the selection goes with it.
void CConfigDisplaysModel::Move(int from, int to) {
  if (from == to) return;
  CFieldInfo entry = m_entries[static_cast<size_t>(from)];
  m_entries.erase(m_entries.begin() + from);
  m_entries.insert(m_entries.begin() + to, entry);
  if (m_selected == from) m_selected = to;
}

void CConfigDisplaysModel::SetDisplayed(bool displayed) {
  CFieldInfo* entry = SelectedEntry();
  if (!entry || (entry->m_shown != 0) == displayed) return;
  const int row = m_selected;
  if (displayed) {
    // Just below the nearest shown row above it, one further in sequence.
    int above = row - 1;
    while (above >= 0 && m_entries[static_cast<size_t>(above)].m_shown == 0) --above;
    entry->m_shown = 1;
    entry->m_sequence = above >= 0 ? m_entries[static_cast<size_t>(above)].m_sequence + 1 : 1;
    Move(row, above + 1);
  } else {
    // The shown rows below close the gap; the entry goes just above the
    // first row not shown (or last, when every row below is shown).
    int below = row + 1;
    for (; below < RowCount() && m_entries[static_cast<size_t>(below)].m_shown != 0; ++below)
      --m_entries[static_cast<size_t>(below)].m_sequence;
    entry->m_shown = 0;
    entry->m_sequence = 0;
    Move(row, below - 1);
  }
  Changed();
}

void CConfigDisplaysModel::SetWidth(int width) {
  CFieldInfo* entry = SelectedEntry();
  if (!entry || entry->m_width == width) return;
  entry->m_width = width;
  Changed();
}

bool CConfigDisplaysModel::SetSequence(int sequence) {
  CFieldInfo* entry = SelectedEntry();
  if (!entry || entry->m_shown == 0 || entry->m_sequence == sequence) return true;
  int highest = 0;
  int other = -1;
  for (int row = 0; row < RowCount(); ++row) {
    const CFieldInfo& e = m_entries[static_cast<size_t>(row)];
    if (e.m_shown == 0) continue;
    highest = std::max(highest, e.m_sequence);
    if (other < 0 && row != m_selected && e.m_sequence == sequence) other = row;
  }
  if (other >= 0) {
    // The two change places.
    const int row = m_selected;
    std::swap(entry->m_sequence, m_entries[static_cast<size_t>(other)].m_sequence);
    std::swap(m_entries[static_cast<size_t>(row)], m_entries[static_cast<size_t>(other)]);
    m_selected = other;
  } else if (sequence > 0 && sequence < highest) {
    entry->m_sequence = sequence;
  } else {
    return false;
  }
  Changed();
  return true;
}

CConfigDisplaysModel::Alignment CConfigDisplaysModel::AlignmentOf(unsigned alignment) {
  if (alignment == 0) return Alignment::Left;
  if (alignment == 6) return Alignment::Center;
  return Alignment::Right;
}

void CConfigDisplaysModel::SetAlignment(Alignment alignment) {
  CFieldInfo* entry = SelectedEntry();
  if (!entry || AlignmentOf(entry->m_alignment) == alignment) return;
  entry->m_alignment = alignment == Alignment::Left ? 0u : alignment == Alignment::Center ? 6u : 2u;
  Changed();
}

void CConfigDisplaysModel::SetNewLine(bool newLine) {
  CFieldInfo* entry = SelectedEntry();
  if (!entry || (entry->m_newLine != 0) == newLine) return;
  entry->m_newLine = newLine ? 1 : 0;
  Changed();
}

int CConfigDisplaysModel::MaxLabelLength() const {
  const CFieldInfo* entry = Selected();
  return entry ? displaylayout::MaxLabelLength(entry->Value()) : 0;
}

void CConfigDisplaysModel::SetLabel(const CString& label) {
  CFieldInfo* entry = SelectedEntry();
  if (!entry) return;
  const CString fitting = label.Left(MaxLabelLength());
  if (fitting == entry->m_label) return;
  entry->m_label = fitting;
  Changed();
}

void CConfigDisplaysModel::ChooseDisplay(int display) {
  if (display == m_display || display < 0 || display >= kDisplayCount) return;
  if (m_modified && msgbox::AskYesNo("Current Display is not saved.\nWould you like to save it?"))
    SaveDisplay(m_display);
  m_display = display;
  LoadDisplay();
}

bool CConfigDisplaysModel::RestoreDefaults() {
  if (!msgbox::AskYesNo(
          CString::Formatted("Are you sure you want to restore defaults for %s?", DisplayName(m_display))))
    return false;
  const CString to = DisplaySection(m_display);
  const std::vector<CString> values = ReadLayoutValues(DefaultsSection(m_display));
  settings::Batch batch;
  for (int field = 0; field < kFieldCount; ++field) {
    const CString& value = values[static_cast<size_t>(field)];
    if (value.IsEmpty())
      settings::DeleteProfileValue(to, FieldEntry(field));
    else
      settings::WriteProfileString(to, FieldEntry(field), value);
  }
  if (!batch.Commit())
    msgbox::Error(CString::Formatted("The default layout of %s could not be written.", DisplayName(m_display)));
  LoadDisplay();
  return true;
}

bool CConfigDisplaysModel::SaveDisplay(int display) {
  bool saved = true;
  if (m_modified) {
    const CString section = DisplaySection(display);
    settings::Batch batch;
    // Only the fields the list holds: what the cost level hides stays as stored.
    for (const CFieldInfo& entry : m_entries)
      settings::WriteProfileString(section, FieldEntry(entry.m_field), FormatLayoutValue(entry.Value()));
    saved = batch.Commit();
    if (saved)
      m_modified = false;
    else
      msgbox::Error(CString::Formatted("The layout of %s could not be saved.", DisplayName(display)));
  }
  if (m_ports.refresh) m_ports.refresh(display);
  return saved;
}

std::vector<CString> CConfigDisplaysModel::RowCells(int row) const {
  const CFieldInfo& e = Entry(row);
  static const char* const kAlignments[] = {"Left", "Center", "Right"};
  return {e.m_name,
          e.m_shown != 0 ? "Enabled" : "Disabled",
          CString::Formatted("%4ld", static_cast<long>(e.m_width)),
          kAlignments[static_cast<int>(AlignmentOf(e.m_alignment))],
          CString::Formatted("%4ld", static_cast<long>(e.m_sequence)),
          e.m_label};
}
