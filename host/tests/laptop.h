// One laptop's host session, driven the way the order program drives it:
// the suite's own link (CFtpSocket) and Sendrix against the host, in the
// current folder as the laptop's database folder. The received files land
// in TEMP under the names the host gave them.
#pragma once

#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "hostlink.h"
#include "qipc.h"

namespace laptop {

struct Options {
  std::string laptopId = "LAPTOP7";
  std::string lastUpdate;
  int controlPort = 0;
  int ftpPort = 0;
  std::string user = "quintar";
  std::string password;
  bool transmit = true;
  bool request = true;
  bool newDatabases = false;
  CHostLinkLimits limits;
};

struct Outcome {
  int result = 0;                  // of the opening steps, else of the command phase
  std::vector<char> codes;         // the host's commands, in order
  std::vector<std::string> files;  // remote names of the files received
  std::string message;
  int retries = 0;
};

inline Outcome RunSession(const Options& o) {
  Outcome out;
  CHostLinkPorts ports;
  ports.limits = o.limits;
  ports.ftp.displayCommWindow = {};
  ports.ftp.eraseCommWindow = {};
  ports.ftp.focusCommWindow = {};
  ports.confirmFileTransfer = [] { return true; };
  CFtpSocket link(4096, ports);
  qipc::Receiver receiver;
  const qipc::WindowRef window = receiver.AddWindow([&](std::uint32_t msg, qipc::WParam w, qipc::LParam) {
    if (msg == qipc::WM_TRANSFERDONE) link.OnTransferDone(static_cast<int>(w));
    return qipc::LResult{0};
  });
  int handle = 0;
  qipc::BindWindowHandle(&handle, window);
  QDir().mkpath(QStringLiteral("TEMP"));
  auto end = [&](int r) {
    out.result = r;
    out.retries = link.RetryCount();
    link.ShutdownLink();
    qipc::UnbindWindowHandle(&handle);
    return out;
  };
  int r = link.ConnectAndLogin(&handle, "127.0.0.1", o.controlPort, o.ftpPort, false, o.user.c_str(),
                               o.password.c_str(), 4096);
  if (r == CFtpSocket::kPending) r = link.WaitConnected();
  if (r != 0) return end(r);
  if ((r = link.SendVersion()) != 0) return end(r);
  CLaptopHeaderValues values{o.laptopId.c_str(), o.lastUpdate.c_str(), "", "MACHINE1"};
  if ((r = link.SendLaptopHeader(BuildLaptopHeader(values, 4096))) != 0) return end(r);
  CHostRequest request;
  request.transmit = o.transmit;
  request.request = o.request;
  if (o.request && !o.newDatabases) {
    request.mask1 = 0x7FFFFFFF;
    request.mask2 = 0x3FFFFF;
  }
  if ((r = link.SendUpdateRequest(request)) != 0) return end(r);
  std::uint16_t type = 5;
  for (int n = 0;; ++n) {
    char code = 0;
    CString text;
    r = link.ReadHostCommand(code, text, type);
    if (r == CFtpSocket::kTimeout) {
      // The host's silence: a real session waits on; a test gives up.
      if (n > 20) return end(r);
      continue;
    }
    if (r != 0) return end(r);
    out.codes.push_back(code);
    if (code == '4') return end(0);
    if (code == '8') out.message = text.str();
    if (code == '5' || code == '9') {
      const CString local = CString::Formatted("TEMP\\RECV%d.TMP", static_cast<int>(out.files.size()));
      r = link.ReceiveFileFromHost(local, code, static_cast<std::uint16_t>(type + 1));
      if (r != 0) return end(r);
      const std::string remote = link.RemoteFileName().str();
      QFile::remove(QStringLiteral("TEMP/") + QString::fromStdString(remote));
      QFile::rename(QString::fromStdString("TEMP/RECV" + std::to_string(out.files.size()) + ".TMP"),
                    QStringLiteral("TEMP/") + QString::fromStdString(remote));
      out.files.push_back(remote);
      type = static_cast<std::uint16_t>(type + 2);
    } else if (code != '6' && code != '7' && code != '8') {
      return end(-1);
    }
  }
}

}  // namespace laptop
