// Another process holding a table file for writing, as a program in the
// middle of a write transaction does: a child that opens the file with
// SQLite, begins an IMMEDIATE transaction and keeps it until the object is
// released or goes. The record manager's writers then wait for their busy
// timeout and answer that the file is in use; its readers go on. Header
// only; the test links SQLite. Close the record manager's handles of the
// file before (a child must not share its parent's open files).
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

class HeldFile {
 public:
  explicit HeldFile(const char* file) {
    int ready[2];
    if (pipe(ready) != 0 || pipe(m_done) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      sqlite3* db = nullptr;
      char b = sqlite3_open(file, &db) == SQLITE_OK &&
               sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
      (void)!write(ready[1], &b, 1);
      (void)!read(m_done[0], &b, 1);
      _exit(0);
    }
    char b = 0;
    m_held = m_pid > 0 && read(ready[0], &b, 1) == 1 && b == 1;
    close(ready[0]);
    close(ready[1]);
  }
  ~HeldFile() { Release(); }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  // Whether the child holds the file.
  bool Held() const { return m_held; }
  // Ends the child's transaction and the child.
  void Release() {
    if (m_pid <= 0) return;
    char b = 0;
    (void)!write(m_done[1], &b, 1);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    m_held = false;
    close(m_done[0]);
    close(m_done[1]);
  }

 private:
  pid_t m_pid = -1;
  int m_done[2] = {-1, -1};
  bool m_held = false;
};

}  // namespace testsupport
