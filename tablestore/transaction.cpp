#include "transaction.h"

#include "recmgr.h"

namespace {
std::function<void()>& Holder() {
  static std::function<void()> holder;
  return holder;
}
}  // namespace

void CTableTransaction::SetOpenTransactionHolder(std::function<void()> finish) { Holder() = std::move(finish); }

CTableTransaction::CTableTransaction(CBtrieveDB& table, Mode mode) : m_table(table) {
  m_status = table.BeginTransaction();
  if (m_status == recmgr::kTransactionActive && mode == Mode::Begin && Holder()) {
    Holder()();
    m_status = table.BeginTransaction();
  }
  m_owned = m_status == 0;
  if (mode == Mode::Join && m_status == recmgr::kTransactionActive) m_status = 0;
}

CTableTransaction::~CTableTransaction() { Abort(); }

int CTableTransaction::Commit() {
  if (!m_owned) return m_status;
  m_owned = false;
  return m_table.EndTransaction();
}

void CTableTransaction::Abort() {
  if (!m_owned) return;
  m_owned = false;
  // A rollback answers only whether a transaction was running, and this
  // scope knows one was.
  m_table.AbortTransaction();
}
