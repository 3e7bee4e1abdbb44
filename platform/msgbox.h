// Every message box and question that logic code raises goes through here, so
// documents, libraries and protocol code run in tests with scripted answers.
#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "cstring.h"

namespace msgbox {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Error, Question, Warning, Information };
// The answers, numbered as the dialogs' results are.
enum Result : int { IdOk = 1, IdCancel = 2, IdAbort = 3, IdRetry = 4, IdIgnore = 5, IdYes = 6, IdNo = 7 };

struct Request {
  CString text;
  CString caption;
  Buttons buttons;
  Icon icon;
};

using Handler = std::function<int(const Request&)>;

// Shows the box (or asks the handler installed) and answers the button chosen.
int Show(const CString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
         const CString& caption = "Quintar");
inline int Error(const CString& text) { return Show(text, Buttons::Ok, Icon::Error); }
inline int Notice(const CString& text) { return Show(text, Buttons::Ok, Icon::Information); }
inline bool AskYesNo(const CString& text) { return Show(text, Buttons::YesNo, Icon::Question) == IdYes; }

// Installs a handler for the whole process; an empty one restores the
// default.
void SetHandler(Handler h);

// The default, used while no handler is installed. Without one the text goes
// to standard error and the first button is the answer; the dialogs library
// (qplatform_dialogs, qtmsgbox.h) installs the modal Qt box. Rule code never
// needs to know which one answers.
void SetDefaultHandler(Handler h);

// The answer of a box that nobody sees: OK, Yes or Retry.
int FirstButton(Buttons buttons);
// The default without the dialogs library: the caption and text to standard
// error, and the first button.
int AnswerOnStderr(const Request& request);

// Test helper: answers from a queue (IdOk/IdYes when it runs dry) and keeps
// every request shown. Installs itself for its lifetime.
class Script {
 public:
  explicit Script(std::deque<int> answers = {});
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;
  void Answer(int result) { m_answers.push_back(result); }
  const std::vector<Request>& Shown() const { return m_shown; }

 private:
  std::deque<int> m_answers;
  std::vector<Request> m_shown;
};

}  // namespace msgbox
