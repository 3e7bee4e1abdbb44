// The link with the real Sendrix against pyftpdlib: the files named by the
// scripted host move over FTP, and the library's WM_TRANSFERDONE, relayed
// by the test's window as the program's frame relays it, ends each wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "ftpserver.h"
#include "hostlink.h"
#include "qipc.h"
#include "scratchtest.h"
#include "scriptedhost.h"

namespace {

using hostpacket::Bytes;


// Unlike HostLinkTest, the host and server here are locals of the test body, so creating the
// application in SetUp is early enough for their sockets.
class HostLinkFtp : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    LinkTestApp();
    ScratchTest::SetUp();
  }
};

TEST_F(HostLinkFtp, UploadAndDownloadMoveThroughSendrix) {
  const QString root = QDir::current().filePath("ftproot");
  testsupport::FtpServer server(root);
  ASSERT_TRUE(server.Running()) << server.ErrorText().toStdString();
  // 70000 does not fit in 16 bits: an announced size cut to them would read 4464 and fail the
  // download's length check.
  const QByteArray update(70000, 'u');
  {
    QFile f(root + "/UPD0001.Z");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(update);
  }
  QDir().mkpath("DBTEXT");
  QDir().mkpath("TEMP");
  {
    QFile f("DBTEXT/ORDERS.DAT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ORDER LINE\r\n");
  }

  // Type 3 confirms the request. On type 4, '0' gets the upload's remote name with 12, the length
  // of "ORDER LINE\r\n", and 26 (transferred) gets 2 (accepted). On type 6, '5' gets the
  // download's name and size.
  CScriptedHost host([&](CScriptedHost& h, const CSentPacket& p) {
    if (p.type == 3) h.Reply(3, Bytes{0x20});
    if (p.type == 4 && p.payload == Bytes{'0'}) h.Reply(4, RemoteNameReply(12, "ORD0001.DAT"));
    if (p.type == 4 && p.payload == Bytes{26}) h.Reply(4, Bytes{2});
    if (p.type == 6 && p.payload == Bytes{'5'}) h.Reply(6, RemoteNameReply(static_cast<std::uint32_t>(update.size()), "UPD0001.Z"));
  });

  CHostLinkPorts ports;
  // The status window is Sendrix's own business; this test has no widgets.
  ports.ftp.displayCommWindow = {};
  ports.ftp.eraseCommWindow = {};
  ports.ftp.focusCommWindow = {};
  CFtpSocket link(4096, ports);
  qipc::Receiver receiver;
  const qipc::WindowRef window = receiver.AddWindow([&](std::uint32_t msg, qipc::WParam w, qipc::LParam) {
    if (msg == qipc::WM_TRANSFERDONE) link.OnTransferDone(static_cast<int>(w));
    return qipc::LResult{0};
  });
  int handle = 0;
  // The address of the local serves as the window handle, so it is bound before the login receives
  // it and unbound before it goes out of scope.
  qipc::BindWindowHandle(&handle, window);

  int r = link.ConnectAndLogin(&handle, "127.0.0.1", host.Port(), server.Port(), false, server.User(),
                               server.Password(), 4096);
  if (r == CFtpSocket::kPending) r = link.WaitConnected();
  ASSERT_EQ(r, 0);
  CHostRequest request;
  request.transmit = true;
  EXPECT_EQ(link.SendUpdateRequest(request), 0);
  // The file is removed even after a refused upload, so only the server's copy below proves that
  // the bytes arrived.
  EXPECT_FALSE(QFile::exists("DBTEXT/ORDERS.DAT"));
  QFile sent(root + "/ORD0001.DAT");
  ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
  EXPECT_EQ(sent.readAll(), QByteArray("ORDER LINE\r\n"));

  // 0 needs both a successful FTP result and exactly the announced length.
  EXPECT_EQ(link.ReceiveFileFromHost("TEMP\\UPD1.TMP", '5', 6), 0);
  QFile got("TEMP/UPD1.TMP");
  ASSERT_TRUE(got.open(QIODevice::ReadOnly));
  EXPECT_EQ(got.readAll(), update);
  link.ShutdownLink();
  qipc::UnbindWindowHandle(&handle);
}

}  // namespace
