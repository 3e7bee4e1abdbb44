/*
 * Show asks the handler from SetHandler, else the one from SetDefaultHandler, else AnswerOnStderr.
 * Script occupies the first of these slots while it lives.
 */
#include "msgbox.h"

#include <cstdio>
#include <mutex>

namespace msgbox {

int FirstButton(Buttons b) {
  switch (b) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return IdYes;
    case Buttons::RetryCancel: return IdRetry;
    default: return IdOk;
  }
}

namespace {
std::mutex g_mu;
Handler g_handler;
Handler g_default;
}  // namespace

int AnswerOnStderr(const Request& r) {
  std::fprintf(stderr, "%s: %s\n", r.caption.c_str(), r.text.c_str());
  return FirstButton(r.buttons);
}

int Show(const CString& text, Buttons buttons, Icon icon, const CString& caption) {
  Request r{text, caption, buttons, icon};
  Handler h;
  {
    // The handler is copied under the lock and called after its release, so it may itself call
    // Show or SetHandler without deadlocking on g_mu.
    std::lock_guard<std::mutex> lock(g_mu);
    h = g_handler ? g_handler : g_default;
  }
  return h ? h(r) : AnswerOnStderr(r);
}

void SetHandler(Handler h) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_handler = std::move(h);
}

void SetDefaultHandler(Handler h) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_default = std::move(h);
}

Script::Script(std::deque<int> answers) : m_answers(std::move(answers)) {
  SetHandler([this](const Request& r) {
    m_shown.push_back(r);
    // With answers {7}, the first box gets 7 (IdNo); a second YesNo box finds the queue empty and
    // gets 6 (IdYes).
    if (m_answers.empty()) return FirstButton(r.buttons);
    int a = m_answers.front();
    m_answers.pop_front();
    return a;
  });
}

// The installed lambda holds this, so it must not outlive the script.
Script::~Script() { SetHandler({}); }

}  // namespace msgbox
