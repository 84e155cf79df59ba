// PollLine: one received byte through the decoder, and the automatic status
// request when the Minitel says its mode changed.
#include "shell/poll_line.h"

#include <string_view>

#include "shell/link.h"
#include "videotex/decoder.h"

namespace korvan {

uint8_t PollLine(LineLink& link) {
  uint8_t value = 0;
  if (!SerialReceive(link.port, value)) return 0;
  const uint8_t code = FeedByte(link.terminal, value);
  if (link.autoRollPage && code == event::kSepStatus)
    LinkSend(link.driver, ShortString(std::string_view(reinterpret_cast<const char*>(kStatusRequest), sizeof kStatusRequest)),
             link.port);
  if (link.afterByte) link.afterByte(link.afterByteContext);
  return value;
}

}  // namespace korvan
