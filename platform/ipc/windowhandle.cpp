/*
 * Keeps one process-wide table from handle pointers to windows, guarded by a single mutex that
 * binding and lookup both take.
 */
#include "windowhandle.h"

#include <mutex>
#include <unordered_map>

namespace qipc {
namespace {
std::mutex& Lock() {
  static std::mutex m;
  return m;
}
std::unordered_map<const void*, WindowRef>& Map() {
  static std::unordered_map<const void*, WindowRef> m;
  return m;
}
}  // namespace

void BindWindowHandle(const void* handle, WindowRef window) {
  if (!handle) return;
  std::lock_guard<std::mutex> g(Lock());
  // Binding the null reference removes the entry, which is how UnbindWindowHandle works; binding a
  // handle again replaces its window.
  if (window.IsNull())
    Map().erase(handle);
  else
    Map()[handle] = window;
}

void UnbindWindowHandle(const void* handle) { BindWindowHandle(handle, WindowRef()); }

WindowRef WindowOfHandle(const void* handle) {
  std::lock_guard<std::mutex> g(Lock());
  auto i = Map().find(handle);
  return i == Map().end() ? WindowRef() : i->second;
}

}  // namespace qipc
