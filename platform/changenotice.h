// A dialog model's notice to its view that what the view shows changed.
//
// The view connects its Show once, which shows the model at once, and holds
// the connection for as long as it lives; from then on the model notifies
// after each event it handles, and no view reads the model again after the
// events it forwards. Each event method of a model
// starts with `const auto notify = m_notice.Begin();`: the view is shown
// when the outermost event method returns, whichever way it returns.
//
// While Show runs, the controls the view sets report back (a selection
// moves, a date changes, a focused control hides): that is the view's own
// doing, not the user's, and the view passes no such report on while
// Showing() is true.
#pragma once

#include <functional>
#include <utility>

class CChangeNotice {
 public:
  CChangeNotice() = default;
  // A copy of a model is not shown by the original's view.
  CChangeNotice(const CChangeNotice&) {}
  CChangeNotice& operator=(const CChangeNotice&) { return *this; }

  // Ends a change: the view is shown when the last of the nested changes ends.
  class Change {
   public:
    explicit Change(CChangeNotice& notice) : m_notice(&notice) { ++notice.m_depth; }
    Change(Change&& other) noexcept : m_notice(std::exchange(other.m_notice, nullptr)) {}
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    Change& operator=(Change&&) = delete;
    ~Change() {
      if (m_notice && --m_notice->m_depth == 0) m_notice->Notify();
    }

   private:
    CChangeNotice* m_notice;
  };

  // The view's hold on the notice: a model that outlives its view shows
  // nothing once the connection is gone.
  class Connection {
   public:
    Connection() = default;
    explicit Connection(CChangeNotice& notice) : m_notice(&notice) {}
    Connection(Connection&& other) noexcept : m_notice(std::exchange(other.m_notice, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
      Release();
      m_notice = std::exchange(other.m_notice, nullptr);
      return *this;
    }
    ~Connection() { Release(); }

   private:
    void Release() {
      if (m_notice) m_notice->m_show = nullptr;
      m_notice = nullptr;
    }
    CChangeNotice* m_notice = nullptr;
  };

  // The view's Show: run now and after every change, while the connection lives.
  [[nodiscard]] Connection Connect(std::function<void()> show) {
    m_show = std::move(show);
    Notify();
    return Connection(*this);
  }
  // A change of the model (see Change); the view is shown when it ends.
  [[nodiscard]] Change Begin() { return Change(*this); }
  // Shows the view now (a change outside an event method).
  void Notify() {
    if (!m_show || m_showing) return;
    m_showing = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{m_showing};
    m_show();
  }
  // Whether the view is being shown now.
  bool Showing() const { return m_showing; }

 private:
  std::function<void()> m_show;
  int m_depth = 0;
  bool m_showing = false;
};
