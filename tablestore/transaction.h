// The record manager's transaction of the process as a scope: begun on an
// open table, rolled back when the scope ends without Commit, so that an
// early return or an exception between the two leaves every file the
// transaction wrote as it was.
//
//   CTableTransaction tx(orders);
//   if (int status = tx.Status()) return status;
//   ... writes, returning their failures ...
//   return tx.Commit();
#pragma once

#include <functional>

#include "btrievedb.h"

class CTableTransaction {
 public:
  // Begin owns the transaction it starts. Join also accepts one the process
  // is running already (a caller's): such a transaction is the caller's to
  // end, so Commit and the end of the scope leave it alone.
  enum class Mode { Begin, Join };

  explicit CTableTransaction(CBtrieveDB& table, Mode mode = Mode::Begin);
  ~CTableTransaction();
  CTableTransaction(const CTableTransaction&) = delete;
  CTableTransaction& operator=(const CTableTransaction&) = delete;

  // 0 when the writes that follow run inside a transaction (begun here or,
  // when joining, the caller's); else the begin's status.
  [[nodiscard]] int Status() const { return m_status; }
  // Whether this scope began the transaction (and so ends it).
  bool Owns() const { return m_owned; }
  // Ends an owned transaction keeping its writes: 0, or why nothing was
  // kept (the record manager has rolled back by then). A joined or failed
  // begin answers its Status. The scope is done with the transaction either way.
  [[nodiscard]] int Commit();
  // Rolls an owned transaction back now.
  void Abort();

  // The part of the program that keeps a transaction open across events
  // (the idle import's section) ends it when a new transaction is begun:
  // the new one then begins after it instead of failing.
  static void SetOpenTransactionHolder(std::function<void()> finish);

 private:
  CBtrieveDB& m_table;
  int m_status = 0;
  bool m_owned = false;
};
