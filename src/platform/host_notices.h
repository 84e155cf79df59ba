// What the host side of a line has to say to the program as it happens: a
// session with a service opened, ended, could not be reached or was dropped
// (by the simulated Minitel's modem or by KORVAN's own). The program takes
// them in its loop: KORVAN writes them in its panel's log, zumak on standard
// error. Also whether such a modem holds a session now, for the connection
// mark.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pc {

class HostNotices {
 public:
  enum class Session : uint8_t {
    Unknown,  // no modem on the host side reports (a Minitel with its own modem)
    Offline,
    Online,
  };

  void Say(std::string text) {
    if (sink)
      sink(text);
    else
      queue_.push_back(std::move(text));
  }
  bool Take(std::string& text) {
    if (queue_.empty()) return false;
    text = std::move(queue_.front());
    queue_.pop_front();
    return true;
  }

  // The host device of a line went away (a USB adapter pulled, a pty
  // closed): said as it happens, and each who must act on it is told.
  void LineLost(std::string text) {
    lineLost_ = true;
    for (const auto& act : onLineLost) act();
    Say(std::move(text));
  }
  bool IsLineLost() const { return lineLost_; }
  std::vector<std::function<void()>> onLineLost;

  Session session() const { return session_; }
  void SetSession(Session session) { session_ = session; }

  // Set by a program that writes each notice on standard error as it comes
  // (zumak): a failure need not be said again at the end. Unset, notices
  // wait for Take (KORVAN's screen is drawn only in its own turn).
  std::function<void(const std::string& text)> sink;

 private:
  std::deque<std::string> queue_;
  Session session_ = Session::Unknown;
  bool lineLost_ = false;
};

}  // namespace pc
