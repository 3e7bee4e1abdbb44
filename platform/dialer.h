// Bringing up a dial-up style connection before a host session. Most
// laptops are on a network already, so the default dials nothing; a profile
// that names a connection has NetworkManager bring it up. Tests install a
// fake of their own.
#pragma once

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

#include "cstring.h"

namespace dialup {

// Polled during every wait; true ends the wait.
using CancelCheck = std::function<bool()>;

class Dialer {
 public:
  virtual ~Dialer() = default;
  // Brings the connection up: 0, else non-zero with the error text.
  virtual int Dial(const CString& entry, CString& error, const CancelCheck& canceled) = 0;
  // Takes down what Dial brought up; nothing when it brought nothing up.
  virtual void HangUp() = 0;
  // The connections a profile may name, or false with the error text.
  virtual bool ListEntries(std::vector<CString>& names, CString& error) = 0;
};

// Dials nothing and lists nothing: the laptop is on a network already.
std::unique_ptr<Dialer> MakeNoDialer();
// `nmcli connection up NAME` and `down NAME`, started by absolute path with
// an argument vector (the setting "DialUp" / "Nmcli", default
// /usr/bin/nmcli), never through a shell.
std::unique_ptr<Dialer> MakeNmcliDialer();

// The dialer of a session: nmcli when the profile names an entry, else none;
// or what a test installed.
std::unique_ptr<Dialer> DialerFor(const CString& entry);
// The chooser's list of connections (nmcli's, or a test's).
std::unique_ptr<Dialer> EntryLister();
using Factory = std::function<std::unique_ptr<Dialer>()>;
void SetDialerForTests(Factory factory);

// The wait after a dial before the network is used ("DialUp" /
// "SettleMs", default 15000), serving the thread's events so that no window
// freezes; false when cancelled.
bool Settle(const CancelCheck& canceled);

// NetworkManager's terse listing: one name per line, with '\:' and '\\'
// escaped; the first field of each line.
std::vector<CString> ParseTerseNames(const QByteArray& output);

}  // namespace dialup
