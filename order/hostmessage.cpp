/*
 * Holds texts in a map under rising ticket numbers; one mutex guards map and counter, so threads
 * can call both functions.
 */
#include "hostmessage.h"

#include <map>
#include <mutex>

namespace hostmessage {
namespace {

std::mutex g_lock;
std::map<qipc::LParam, CString> g_texts;
qipc::LParam g_next = 1;

}  // namespace

qipc::LParam Leave(const CString& text) {
  std::lock_guard<std::mutex> hold(g_lock);
  const qipc::LParam ticket = g_next++;
  g_texts[ticket] = text;
  return ticket;
}

bool Take(qipc::LParam ticket, CString& text) {
  std::lock_guard<std::mutex> hold(g_lock);
  const auto it = g_texts.find(ticket);
  // An unknown ticket leaves the caller's text as it was.
  if (it == g_texts.end()) return false;
  text = it->second;
  g_texts.erase(it);
  return true;
}

}  // namespace hostmessage
