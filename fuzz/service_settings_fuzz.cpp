// Fuzz target: arbitrary bytes as a services file, each of its lines as a
// service address, and the same bytes as a WebSocket server's stream through
// the frame check that feeds the frame library. A directory read keeps its
// rules; an address read names itself as it reads back; the frame check
// gives the same verdict and the same bytes however the reads cut them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/service_address.h"
#include "services/service_directory.h"
#include "services/websocket_frame_check.h"

using namespace services;

namespace {
void Check(bool ok, int line) {
  if (!ok) {
    std::fprintf(stderr, "service settings invariant broken at line %d\n", line);
    std::abort();
  }
}

void CheckDirectory(std::string_view text) {
  ServiceDirectory d;
  std::string message;
  const DirectoryError read = ReadServiceDirectory(text, "f", d, message);
  Check(read == DirectoryError::None || read == DirectoryError::BadLine, __LINE__);
  if (read == DirectoryError::BadLine) {
    Check(message.rfind("f:", 0) == 0 && d.entries.empty(), __LINE__);
    const long line = std::strtol(message.c_str() + 2, nullptr, 10);
    Check(line >= 1 && line <= static_cast<long>(std::count(text.begin(), text.end(), '\n')) + 1, __LINE__);
    return;
  }
  for (size_t i = 0; i < d.entries.size(); ++i) {
    const ServiceEntry& e = d.entries[i];
    Check(IsServiceName(e.name) && d.Find(e.name) == &e, __LINE__);
    Check(e.link.pingSeconds <= 3600, __LINE__);
    const bool webSocket = e.address.kind == ServiceAddress::Kind::WebSocket;
    Check(webSocket || (e.link.protocol.empty() && e.link.pingSeconds == 0), __LINE__);
    Check(e.link.protocol.find_first_of(" \t\r\n,") == std::string::npos, __LINE__);
    Check(i == 0 || e.line > d.entries[i - 1].line, __LINE__);
  }
}

void CheckAddress(const std::string& setting) {
  ServiceAddress a;
  std::string error;
  if (!ReadServiceAddress(setting, a, error)) {
    Check(!error.empty(), __LINE__);
    return;
  }
  // What names it reads back as the same address.
  ServiceAddress again;
  Check(ReadServiceAddress(a.Name(), again, error), __LINE__);
  Check(again.kind == a.kind && again.secure == a.secure && again.host == a.host && again.port == a.port &&
            again.path == a.path,
        __LINE__);
  Check(a.kind == ServiceAddress::Kind::Demo || a.port != 0, __LINE__);
}

void CheckFrames(const uint8_t* data, size_t size) {
  std::string whole(reinterpret_cast<const char*>(data), size);
  std::string split = whole;
  websocket::FrameCheck one;
  const size_t passed = one.Feed(reinterpret_cast<uint8_t*>(whole.data()), whole.size());
  Check(passed <= size && (passed == size) == !one.broken(), __LINE__);
  // A byte at a time: the same verdict and the same bytes let through.
  websocket::FrameCheck each;
  size_t at = 0;
  while (at < split.size() && each.Feed(reinterpret_cast<uint8_t*>(split.data() + at), 1) == 1) ++at;
  Check(each.broken() == one.broken() && each.why() == one.why(), __LINE__);
  Check(at >= passed && whole.compare(0, passed, split, 0, passed) == 0, __LINE__);
  Check(each.lastMessageText() == one.lastMessageText() || one.broken(), __LINE__);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckDirectory(text);
  for (size_t pos = 0; pos <= text.size();) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    CheckAddress(std::string(text.substr(pos, end - pos)));
    pos = end + 1;
  }
  CheckFrames(data, size);
  return 0;
}
