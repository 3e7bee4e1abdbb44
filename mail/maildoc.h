// One mail message as a message window shows it: opened by ID (a received
// message counts as read once opened), edited while it waits to go out,
// and saved into MAIL.DB for the order program's next transmission. Views
// listen for what changed (the hints below).
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "cstring.h"
#include "mailid.h"

namespace mail {

// What changed, as the views are told.
enum Hint : int { kHintText = 1, kHintDestinations = 2, kHintId = 3, kHintSubject = 4, kHintAll = 5 };

class CMailDoc {
 public:
  // sender: the view that made the change (null for the document itself).
  using Listener = std::function<void(const void* sender, int hint)>;

  // A fresh message: every text empty, the time now, every flag clear.
  CMailDoc() = default;

  // A new message written here: outgoing, not transmitted, no ID, no sender.
  void OnNewDocument();
  // Reads the message with that ID; an empty ID reads nothing. A message
  // not found leaves the fresh one. A received message opened for the first
  // time is marked read and its read notice queued (not transmitted). False
  // (after the message) when MAIL.DB cannot be opened: no window opens.
  bool OnOpenDocument(const CString& id);
  // Saves the message: the first save makes its ID (from the profile's
  // LaptopId) and inserts it, a later one rewrites it keeping the stored
  // read flag. False when nothing was written (each case shown). onSaved
  // runs after a save that succeeded.
  bool OnSaveMessage(const CString& profilePrefix);
  std::function<void()> onSaved;

  CString GetText() const { return m_msg.Text; }
  CString GetSubject() const { return m_msg.Subject; }
  CString GetId() const { return m_msg.MessageId; }
  CString GetFrom() const { return m_msg.SenderId; }
  CString GetDestinations() const { return m_msg.Recipients; }
  // The message time as "%A %B %d, %Y %H:%M:%S"; "?" when there is none.
  CString GetTimeText() const;
  const CMailMsg& Message() const { return m_msg; }

  void SetText(const CString& text, const void* sender);
  void SetDestinations(const CString& destinations);
  void SetSubject(const CString& subject, const void* sender);

  // The names of the destinations found in ID.DB, in the destinations'
  // order (ids not found are left out). Sets the message's to field from
  // the destinations (empty when ID.DB cannot be opened).
  std::vector<CString> GetDestinationNames();

  // A message still waiting to go out can be edited.
  bool IsEditable() const { return m_msg.Outgoing && !m_msg.Transmitted; }
  // Received messages whose read notice has not gone out choose nobody.
  bool SelectDestEnabled() const { return m_msg.Outgoing || m_msg.Transmitted; }
  // The id label ("Not Saved" before the first save) and the two lines of
  // the sender label ("You" for a message written here).
  CString IdLabel() const;
  CString SenderLabel() const;

  int AddListener(Listener listener);
  void RemoveListener(int id);

 private:
  // Every view hears it; a view ignores what it sent itself.
  void Tell(const void* sender, int hint);
  // The first save: a new ID for every second already taken, inserted only.
  int InsertNew(CMailMsgDB& db, const CString& laptopId);

  CMailMsg m_msg;
  std::map<int, Listener> m_listeners;
  int m_nextListener = 1;
};

}  // namespace mail
