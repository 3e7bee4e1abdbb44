// The fixture of the transfer tests: a scratch folder, an FTP server
// (pyftpdlib) serving its "ftproot" subfolder, a library object of the
// test's own, and a window of the test's own as the application window,
// which collects what WM_TRANSFERDONE brings. Message boxes are scripted.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <memory>
#include <vector>

#include "childprocess.h"
#include "ftpserver.h"
#include "msgbox.h"
#include "qipc.h"
#include "scratchtest.h"
#include "sendrix.h"
#include "sendrixapp.h"
#include "transfermessages.h"

inline QCoreApplication* TestApp() {
  static int argc = 1;
  static char name[] = "sendrix_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app =
      QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
  return app;
}

class SendrixTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    TestApp();
    ScratchTest::SetUp();
    server = std::make_unique<testsupport::FtpServer>(Root());
    ASSERT_TRUE(server->Running()) << server->ErrorText().toStdString();
    app = std::make_unique<CSendrixApp>();
    window = receiver.AddWindow([this](std::uint32_t msg, qipc::WParam w, qipc::LParam) -> qipc::LResult {
      if (msg == qipc::WM_TRANSFERDONE) {
        workingInHandler.push_back(app->FtpWorking());
        results.push_back(static_cast<int>(w));
      }
      return 0;
    });
    qipc::BindWindowHandle(&handle, window);
    app->SetApplicationWindow(&handle);
  }
  void TearDown() override {
    app.reset();
    qipc::UnbindWindowHandle(&handle);
    server.reset();
    ScratchTest::TearDown();
  }

  QString Root() const { return QString::fromStdString((Dir() / "ftproot").string()); }
  QString RemotePath(const char* name) const { return Root() + "/" + name; }
  static CString Local(const char* name) { return name; }

  int Login(int blockSize = 4096) {
    return app->Login("127.0.0.1", server->User(), server->Password(), server->Port(), false, blockSize);
  }
  // The start's result when it is not 0, else the result the transfer
  // ended with.
  int Send(const CString& remote, const CString& local) { return Finish(app->SendFile(remote, local)); }
  int Receive(const CString& remote, const CString& local) { return Finish(app->ReceiveFile(remote, local)); }
  int Finish(int started) {
    if (started != kFtpSuccess) return started;
    return WaitDone();
  }
  int WaitDone() {
    const std::size_t before = results.size();
    if (!testsupport::SpinUntil([&] { return results.size() > before; }, 60000)) return -1;
    return results.back();
  }

  // Pauses the transfer on the worker once `bytes` have moved, as the
  // status window's question does; `paused` tells when.
  void PauseAfter(std::uint64_t bytes) {
    app->SetBlockHook([this, bytes](sendrix::CTransferControl& control, std::uint64_t moved) {
      if (moved >= bytes && !paused.exchange(true)) control.SetPause(true);
    });
  }
  bool WaitPaused() {
    return testsupport::SpinUntil([&] { return paused.load(); }, 30000);
  }
  void Resume() { qipc::SendMessage(app->MessageWindow(), sendrix::WM_TRANSFERPAUSE, 0, 0); }

  static QByteArray Bytes(int size, unsigned seed = 41) {
    QByteArray b(size, '\0');
    unsigned x = seed;
    for (char& c : b) {
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 16);
    }
    return b;
  }
  static bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::vector<CString> Shown() const {
    std::vector<CString> texts;
    for (const msgbox::Request& r : boxes.Shown()) texts.push_back(r.text);
    return texts;
  }

  msgbox::Script boxes;
  std::unique_ptr<testsupport::FtpServer> server;
  std::unique_ptr<CSendrixApp> app;
  qipc::Receiver receiver;
  qipc::WindowRef window;
  int handle = 0;  // stands for the caller's main window
  std::vector<int> results;
  std::vector<bool> workingInHandler;
  std::atomic<bool> paused{false};
};
