// Folding a file's log into the file, off the thread that commits.
//
// SQLite folds the log in (a checkpoint) inside the commit that grows it
// past a bound: after a long transaction, such as an update's section of
// 150,000 lines, that commit copies the whole section once more and syncs
// it, seconds in which the caller (a program's window) does not answer.
// Instead each connection's commits are watched: a log past the bound
// queues its file, and a thread of the record manager folds it in with a
// passive checkpoint on a connection of its own. A passive checkpoint
// takes no lock that writers or readers wait for; it copies what no reader
// still needs, and the next commit that finds the log folded in whole
// starts it afresh. A kill at any moment is one of SQLite's own: the log
// stays valid until it starts afresh.
//
// While it works on a file the thread holds the file as an Open does, so
// another process's whole-file work answers kFileInUse as while a position
// block has it open; this process's whole-file work and Create first drop
// the file's queued checkpoint and wait for one under way (DropPooled).
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "internal.h"
#include "recmgr.h"

namespace recmgr::detail {

namespace {

// The log is folded in once it holds this many pages (16 MB): the pages a
// run of transactions writes again and again are then copied and synced
// once for several of them.
constexpr int kCheckpointPages = 4000;

// A queued file waits this long before the thread folds it in: the commit
// that queued it is usually followed at once by small synced writes (the
// caller's own bookkeeping, the next file's creation), and a sync waits for
// whatever else the disk is writing, such as a checkpoint.
constexpr auto kQuietTime = std::chrono::milliseconds(300);

struct Queued {
  std::string path;
  FileId id;
  std::chrono::steady_clock::time_point due;
};

struct Checkpoints {
  std::mutex m;  // the queue and what is under way
  std::condition_variable changed;
  std::deque<Queued> queue;
  bool threadStarted = false;
  bool busy = false;
  FileId current;
  // Held by the thread for each checkpoint, and by a fork's preparation:
  // no child is made while a connection of the thread is open.
  std::mutex work;
};

Checkpoints*& State() {
  static auto* state = new Checkpoints;
  return state;
}

void FoldIn(const std::string& path, const FileId& id) {
  FileLock* lock = nullptr;
  if (AcquireSharedNow(path, lock, id) != kOk) return;  // gone, or whole-file work folds it in
  {
    Connection c;
    if (OpenConnection(path, false, &c.db) == kOk)
      sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  ReleaseFile(lock);
}

void Run(Checkpoints* s) {
  std::unique_lock<std::mutex> guard(s->m);
  for (;;) {
    s->changed.wait(guard, [s] { return !s->queue.empty(); });
    if (const auto due = s->queue.front().due; std::chrono::steady_clock::now() < due) {
      s->changed.wait_until(guard, due);
      continue;  // the queue may have changed meanwhile
    }
    const std::string path = s->queue.front().path;
    const FileId id = s->queue.front().id;
    s->queue.pop_front();
    s->busy = true;
    s->current = id;
    guard.unlock();
    {
      std::lock_guard<std::mutex> work(s->work);
      try {
        FoldIn(path, id);
      } catch (...) {
      }
    }
    guard.lock();
    s->busy = false;
    s->changed.notify_all();
  }
}

void StopAtExit() {
  try {
    StopCheckpoints();
  } catch (...) {
  }
}

int AfterCommit(void*, sqlite3* db, const char* schema, int pages) {
  if (pages < kCheckpointPages) return SQLITE_OK;
  try {
    const char* name = sqlite3_db_filename(db, schema);
    FileId id;
    if (!name || !*name || !IdOf(name, id)) return SQLITE_OK;
    Checkpoints* s = State();
    std::lock_guard<std::mutex> guard(s->m);
    // One under way on the file is queued again: it copies what came since.
    for (const Queued& queued : s->queue)
      if (queued.id == id) return SQLITE_OK;
    s->queue.push_back({name, id, std::chrono::steady_clock::now() + kQuietTime});
    if (!s->threadStarted) {
      std::thread(Run, s).detach();
      s->threadStarted = true;
      static std::once_flag atExit;
      std::call_once(atExit, [] { std::atexit(StopAtExit); });
    }
    s->changed.notify_all();
  } catch (...) {
    // Not folded in now: the next commit past the bound queues it again.
  }
  return SQLITE_OK;
}

}  // namespace

void WatchLog(sqlite3* db) { sqlite3_wal_hook(db, AfterCommit, nullptr); }

void ForgetCheckpoint(const FileId& id) {
  Checkpoints* s = State();
  std::unique_lock<std::mutex> guard(s->m);
  for (auto it = s->queue.begin(); it != s->queue.end();) it = it->id == id ? s->queue.erase(it) : std::next(it);
  s->changed.wait(guard, [s, &id] { return !(s->busy && s->current == id); });
}

void StopCheckpoints() {
  Checkpoints* s = State();
  std::unique_lock<std::mutex> guard(s->m);
  s->queue.clear();
  s->changed.wait(guard, [s] { return !s->busy; });
}

void CheckpointsBeforeFork() { State()->work.lock(); }
void CheckpointsAfterForkInParent() { State()->work.unlock(); }
void CheckpointsAfterForkInChild() {
  // The thread is the parent's alone; the child starts one of its own when
  // it needs one. The old state stays reachable, its locks as the fork
  // found them.
  State() = new Checkpoints;
}

}  // namespace recmgr::detail
