#include "maildoc.h"

#include "btrievedb.h"
#include "msgbox.h"
#include "settings.h"

namespace mail {

namespace {
// How many following seconds a new message tries before its save fails:
// far more messages than one laptop writes in an hour.
constexpr int kIdTries = 3600;
}  // namespace

void CMailDoc::OnNewDocument() {
  m_msg.Outgoing = true;
  m_msg.Transmitted = false;
  m_msg.MessageId.Empty();
  m_msg.SenderId.Empty();
}

bool CMailDoc::OnOpenDocument(const CString& id) {
  if (id.IsEmpty()) return true;
  CMailMsgDB db;
  if (db.Open() != 0) {
    msgbox::Show("Unable to open mail database", msgbox::Buttons::Ok, msgbox::Icon::Error);
    return false;
  }
  CMailMsg found;
  if (db.GetRecord(found, id.Left(79)) == 0) m_msg = found;
  Tell(nullptr, kHintAll);
  if (!m_msg.Outgoing && !m_msg.Read && !m_msg.MessageId.IsEmpty()) {
    // Opened counts as read; the read notice goes with the next transmission.
    m_msg.Read = true;
    m_msg.Transmitted = false;
    // The message opens either way; a flag not stored is set at the next open.
    static_cast<void>(db.UpdateRecord(m_msg, false));
  }
  db.Close();
  return true;
}

int CMailDoc::InsertNew(CMailMsgDB& db, const CString& laptopId) {
  const qclock::Time now = qclock::Now();
  int status = kStatusDuplicate;
  for (int k = 0; k < kIdTries && status == kStatusDuplicate; ++k) {
    m_msg.MessageId.Empty();
    m_msg.MakeId(laptopId, now + k);
    status = db.InsertRecord(m_msg);
  }
  // A message that was not written makes its ID again at its next save.
  if (status != 0) m_msg.MessageId.Empty();
  return status;
}

bool CMailDoc::OnSaveMessage(const CString& profilePrefix) {
  if (m_msg.Recipients.IsEmpty()) {
    msgbox::Show("Please Select A Destination", msgbox::Buttons::Ok, msgbox::Icon::Information);
    return false;
  }
  CMailMsgDB db;
  int status = db.Open();
  if (status == kStatusFileNotFound) status = db.CreateTable(db.GetFileName());
  if (status != 0) {
    msgbox::Show(CString::Formatted("Error %d while opening mail database", status), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return false;
  }
  if (m_msg.MessageId.IsEmpty()) {
    status = InsertNew(db, settings::GetProfileString(profilePrefix + "Generic", "LaptopId", ""));
    if (status == 0) Tell(nullptr, kHintId);
  } else {
    status = db.UpdateRecord(m_msg, true);
    if (status == kStatusKeyNotFound) status = db.InsertRecord(m_msg);
  }
  db.Close();
  if (status != 0) {
    msgbox::Show(CString::Formatted("Error %d while saving to mail database", status), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return false;
  }
  if (onSaved) onSaved();
  return true;
}

CString CMailDoc::GetTimeText() const {
  if (m_msg.Created < 0) return "?";
  return CString(qclock::FormatLocal(m_msg.Created, "%A %B %d, %Y %H:%M:%S"));
}

void CMailDoc::SetText(const CString& text, const void* sender) {
  m_msg.Text = text;
  Tell(sender, kHintText);
}

void CMailDoc::SetDestinations(const CString& destinations) {
  m_msg.Recipients = destinations;
  // The out box shows the stored first 12 characters, also when no view
  // refilled its recipients before the save.
  m_msg.AddresseeId = destinations.Left(12);
  Tell(nullptr, kHintDestinations);
}

void CMailDoc::SetSubject(const CString& subject, const void* sender) {
  m_msg.Subject = subject;
  Tell(sender, kHintSubject);
}

std::vector<CString> CMailDoc::GetDestinationNames() {
  std::vector<CString> names;
  CIdDB ids;
  const CString text = ids.Open() == 0 ? m_msg.Recipients : CString();
  m_msg.AddresseeId = text.Left(12);
  for (int start = 0; start < text.GetLength();) {
    int at = text.Find(',', start);
    if (at < 0) at = text.GetLength();
    CId found;
    if (ids.GetRecord(found, text.Mid(start, at - start)) == 0) names.push_back(found.Name);
    start = at + 1;
  }
  ids.Close();
  return names;
}

CString CMailDoc::IdLabel() const { return m_msg.MessageId.IsEmpty() ? CString("Not Saved") : m_msg.MessageId; }

CString CMailDoc::SenderLabel() const {
  return (m_msg.SenderId.IsEmpty() ? CString("You") : m_msg.SenderId) + "\n" + GetTimeText();
}

int CMailDoc::AddListener(Listener listener) {
  const int id = m_nextListener++;
  m_listeners[id] = std::move(listener);
  return id;
}

void CMailDoc::RemoveListener(int id) { m_listeners.erase(id); }

void CMailDoc::Tell(const void* sender, int hint) {
  // A copy: a listener may add or remove listeners.
  const auto listeners = m_listeners;
  for (const auto& [id, l] : listeners)
    if (l) l(sender, hint);
}

}  // namespace mail
