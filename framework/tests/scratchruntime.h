// Points the inter-program layer at a runtime folder of the test's own
// (inside its scratch folder), so that the shared request block a test makes
// is nobody else's; the block goes and the old folder comes back with it.
#pragma once

#include <sys/stat.h>
#include <QByteArray>
#include <QDir>
#include <QString>

#include "sharedblock.h"

class ScratchRuntime {
 public:
  explicit ScratchRuntime(const QString& scratch) : m_old(qgetenv("XDG_RUNTIME_DIR")) {
    const QString runtime = scratch + "/run";
    QDir().mkdir(runtime);
    ::chmod(runtime.toLocal8Bit().constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qipc::SharedBlock::Unlink();
  }
  ~ScratchRuntime() {
    qipc::SharedBlock::Unlink();
    qputenv("XDG_RUNTIME_DIR", m_old);
  }
  ScratchRuntime(const ScratchRuntime&) = delete;
  ScratchRuntime& operator=(const ScratchRuntime&) = delete;

 private:
  QByteArray m_old;
};
