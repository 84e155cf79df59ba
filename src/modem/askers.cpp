// The askers in the order they asked.
#include "modem/askers.h"

#include <algorithm>

#include "videotex/minitel_routing.h"
#include "videotex/videotex_codes.h"

namespace modem {
namespace vdt = korvan::vdt;
namespace pro = korvan::vdt::pro;

namespace {
constexpr uint8_t kSoh = 0x01;

// The requests a Minitel answers, and with what.
struct Request {
  uint8_t introducer;
  uint8_t code;
  uint8_t answer;
};
constexpr Request kRequests[] = {
    {vdt::kPro1, pro::kTerminalStatus, pro::kTerminalStatusReply},
    {vdt::kPro1, pro::kOperatingStatus, pro::kOperatingStatusReply},
    {vdt::kPro1, pro::kSpeedStatus, pro::kSpeedStatusReply},
    {vdt::kPro1, pro::kIdentity, kSoh},
    {vdt::kPro2, pro::kProgramSpeed, pro::kSpeedStatusReply},
    {vdt::kPro2, pro::kStart, pro::kOperatingStatusReply},
    {vdt::kPro2, pro::kStop, pro::kOperatingStatusReply},
    {vdt::kPro2, pro::kOperatingStatus, pro::kOperatingStatusReply},  // of one module
    {vdt::kPro2, vdt::kRoutingStatus, vdt::kRoutingStatusReply},
    {vdt::kPro3, vdt::kRoutingOff, vdt::kRoutingStatusReply},
    {vdt::kPro3, vdt::kRoutingOn, vdt::kRoutingStatusReply},
    {vdt::kPro3, pro::kStart, pro::kOperatingStatusReply},
    {vdt::kPro3, pro::kStop, pro::kOperatingStatusReply},
};
}  // namespace

uint8_t AnswerCode(const uint8_t* answer, int length) {
  if (length >= 1 && answer[0] == kSoh) return kSoh;
  if (length >= 3 && answer[0] == vdt::kEsc) return answer[2];
  return 0;
}

uint8_t AwaitedAnswer(const uint8_t* request, int length) {
  if (length < 3 || request[0] != vdt::kEsc) return 0;
  for (const Request& r : kRequests)
    if (r.introducer == request[1] && r.code == request[2]) return r.answer;
  return 0;
}

void Askers::Asked(Party who, uint8_t awaited, pc::Nanos at) {
  if (awaited != 0) waiting_.push_back({who, awaited, at});
}

Party Askers::Answered(uint8_t code, pc::Nanos at) {
  // Requests the Minitel never answered are forgotten.
  std::erase_if(waiting_, [at](const Waiting& w) { return at - w.at > kAnswerWaitNs; });
  const auto it = std::find_if(waiting_.begin(), waiting_.end(), [code](const Waiting& w) { return w.code == code; });
  if (it == waiting_.end()) return Party::Minitel;
  const Party who = it->who;
  waiting_.erase(it);
  return who;
}

}  // namespace modem
