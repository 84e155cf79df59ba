// A videotex service reached over a raw TCP stream: the bytes the user sends
// go out as they come; the service's stream is read a byte at a time as the
// modem asks for it, so a fast sender is held back by TCP's own flow control.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "sim/name_resolver.h"
#include "sim/service.h"

namespace pc {
class Machine;
}

namespace sim {

// A stream socket to a host and port, opened without blocking: the name
// looked up, each address tried in turn, a time-out for all of it. Shared by
// the raw TCP service and nothing else yet.
class TcpService : public Service {
 public:
  TcpService(pc::Machine& machine, std::string host, std::string port);
  ~TcpService() override;

  void Connect() override;
  void Disconnect() override;
  bool Established() const override { return state_ == State::Open; }
  void Send(uint8_t value) override;
  Take Receive(uint8_t& value) override;
  const std::string& GoneReason() const override { return reason_; }

  // How long resolving and connecting may take together.
  pc::Nanos connectTimeoutNs = 10 * pc::kNanosPerSecond;

 private:
  enum class State : uint8_t { Closed, Resolving, Connecting, Open, Gone };
  void Resolved(const std::vector<sockaddr_storage>& addresses, const std::string& error);
  void TryNextAddress();
  void OnSocket(short revents);
  void Flush();
  void UpdateWatch();
  void Fail(const std::string& reason);
  void CloseSocket();
  std::string Where() const;

  pc::Machine& machine_;
  std::string host_;
  std::string port_;
  NameResolver resolver_;
  State state_ = State::Closed;
  std::vector<sockaddr_storage> addresses_;
  size_t nextAddress_ = 0;
  std::string lastError_;
  int fd_ = -1;
  bool wantRead_ = false;  // the modem waits for a byte: watch for one
  std::string out_;        // typed bytes the socket has not taken yet
  std::string reason_;
  pc::Clock::EventId timeout_ = 0;
};

}  // namespace sim
