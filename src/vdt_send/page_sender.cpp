// Sending a page file through the serial driver's transmit ring.
#include "vdt_send/page_sender.h"

#include <cerrno>
#include <string>

#include "line/link.h"
#include "line/minitel_line.h"
#include "platform/machine.h"
#include "videotex/videotex_codes.h"

namespace korvan {
namespace {

// What follows a page cut short: NULs to end a protocol sequence the cut
// left open (they are its missing bytes at worst, and the screen skips
// them); US to row 1, column 1, which ends whatever the screen was in the
// middle of, a downloaded character's dots included: left in such a state,
// the Minitel would take the next page for more of the same; then the
// standard sets as G0 and G1 again, or a page cut while it used downloaded
// characters would leave the next one drawn in their shapes, its accents
// lost.
ShortString AfterCut() {
  namespace d = vdt::designation;
  constexpr uint8_t kRowOne = vdt::us::kRowBase + 1;
  ShortString s;
  for (uint8_t b : {vdt::kNul, vdt::kNul, vdt::kNul, vdt::kNul, vdt::kUs, kRowOne, vdt::us::kColumnBase,
                    vdt::kEsc, d::kG0, d::kG0Standard, vdt::kEsc, d::kG1, d::kG1Standard})
    s.Append(b);
  return s;
}

// Nothing more is going anywhere: what is queued is dropped, or the close
// would wait for it to drain at the line's pace.
SendOutcome Lost(MinitelLine& line) {
  SerialFlushOutput(line.serial, line.port);
  return SendOutcome::LineLost;
}

SendOutcome CutShort(MinitelLine& line) {
  SerialFlushOutput(line.serial, line.port);
  LinkSend(line.serial, AfterCut(), line.port);
  return SendOutcome::Interrupted;
}

// Waits until the transmitter has taken everything and shifted the last
// frame out, as LinkFinish does, but gives way to Ctrl-Break.
SendOutcome Finish(MinitelLine& line, const std::function<bool()>& lineLost) {
  pc::Machine& m = line.machine;
  uint16_t pending = SerialOutputPending(line.port);
  uint32_t lastProgress = ReadTicks(line.hooks);
  while (!SerialOutputDone(line.serial, line.port)) {
    if (line.hooks.breakRequested) return CutShort(line);
    const uint16_t now = SerialOutputPending(line.port);
    if (now < pending) lastProgress = ReadTicks(line.hooks);
    pending = now;
    if (ReadTicks(line.hooks) - lastProgress >= kLinkStallTicks || (lineLost && lineLost())) return Lost(line);
    m.WaitForInterrupt();
  }
  return SendOutcome::Sent;
}

}  // namespace

SendOutcome SendPageFile(MinitelLine& line, std::FILE* file, const std::function<bool()>& lineLost) {
  pc::Machine& m = line.machine;
  uint8_t chunk[4096];
  uint32_t lastProgress = ReadTicks(line.hooks);
  for (;;) {
    const size_t read = std::fread(chunk, 1, sizeof chunk, file);
    if (read == 0) break;
    size_t done = 0;
    while (done < read) {
      if (line.hooks.breakRequested) return CutShort(line);
      if (lineLost && lineLost()) return Lost(line);
      const uint16_t taken = SerialSend(line.serial, line.port, chunk + done, static_cast<uint16_t>(read - done));
      done += taken;
      if (taken != 0) {
        lastProgress = ReadTicks(line.hooks);
        continue;
      }
      if (ReadTicks(line.hooks) - lastProgress >= kLinkStallTicks) return Lost(line);
      m.WaitForInterrupt();
    }
  }
  const bool readFailed = std::ferror(file) != 0;
  const int error = errno;
  const SendOutcome finished = Finish(line, lineLost);
  if (finished != SendOutcome::Sent) return finished;
  errno = error;
  return readFailed ? SendOutcome::ReadFailed : SendOutcome::Sent;
}

}  // namespace korvan
