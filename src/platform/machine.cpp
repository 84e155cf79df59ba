// The machine: interrupt delivery at safe points, waiting, the BIOS handlers
// it starts with, and the end of the program.
#include "platform/machine.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace pc {
namespace {
// Screen presents not forced are at least 15 ms apart, so ServiceHost repaints at most about 66
// times a second.
constexpr Nanos kPresentInterval = 15 * kNanosPerMilli;

// The do-nothing handler every vector starts with, and what SetVector puts in place of an empty
// vector.
void Iret(void*) {}

// Set by EndProgramOnFatalError and cleared only by the destructor of that same machine.
Machine* gFatalErrorMachine = nullptr;

void OnFatalError() {
  // A second terminate while the first is still ending, for example one raised from the exit
  // chain, aborts at once instead of recursing.
  static bool ending = false;
  Machine* machine = gFatalErrorMachine;
  if (ending || !machine) std::abort();
  ending = true;
  std::string what = "unexpected error";
  // An exception is current only when terminate came from an uncaught throw; a non-std exception
  // keeps the generic text.
  if (std::exception_ptr error = std::current_exception()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
  }
  // Reported at exit, so the line reaches standard error after the terminal has been given back.
  machine->ReportAtExit(machine->programName + ": fatal error: " + what);
  machine->Terminate(255);
}
}  // namespace

Machine::Machine(MachineConfig config)
    : clock(config.clockMode),
      pit(clock, pic),
      video(memory),
      speaker(pit),
      dos(*this),
      terminal_(std::move(config.terminal)) {
  // The PIC is reached through two pairs of ports: the master command/data pair and the slave's.
  ports.Map(pic_port::kMasterCommand, 2, &pic);
  ports.Map(pic_port::kSlaveCommand, 2, &pic);
  ports.Map(pit_port::kChannel0, 4, &pit);
  ports.Map(kSystemControlPort, 1, &speaker);
  ports.Map(kCgaStatusPort, 1, &video);
  ports.Map(kMdaStatusPort, 1, &video);

  // Equipment word: 80x25 colour (bits 4-5 = 10b) or monochrome (11b).
  memory.WriteWord(bda::kSegment, bda::kEquipment, config.monochrome ? 0x0030 : 0x0020);
  // The equipment word is written before the mode is set, so both agree on colour or monochrome.
  video.SetMode(config.monochrome ? kModeMono80 : kModeColour80);
  InstallBiosHandlers();

  // The bell reaches the terminal only once it is taken over, so a headless run or one that has
  // not yet set a video mode stays silent.
  if (terminal_) {
    WatchTerminalInput();
    speaker.onToneStart = [this] {
      if (terminal_->IsTakenOver()) terminal_->Bell();
    };
  }
  if (config.watchSignals) host.WatchSignals([this](int s) { OnHostSignal(s); });
}

Machine::~Machine() {
  // Shutdown runs nothing a second time, so an earlier Terminate or Shutdown is not repeated here.
  Shutdown();
  if (gFatalErrorMachine == this) gFatalErrorMachine = nullptr;
}

void Machine::InstallBiosHandlers() {
  for (InterruptVector& v : vectors_) v = InterruptVector{Iret, nullptr};
  vectors_[kIntTimer] = Bind<&Machine::BiosTimerTick>(this);
  // Kept as the system's own Ctrl-Break vector for SwapVectors; at this point it is Iret.
  systemCtrlBreak_ = vectors_[kIntCtrlBreak];
  // An unexpected hardware interrupt is acknowledged and otherwise ignored.
  for (int irq = 1; irq < 16; ++irq) {
    // IRQ 1-15 only, since the timer is bound above. A slave IRQ is acknowledged on both chips:
    // IRQ 10 (vector 72h) sends EOI to A0h, then to 20h for the cascade.
    vectors_[IrqVector(irq)] = InterruptVector{[](void* c) {
                                                 auto* m = static_cast<Machine*>(c);
                                                 if (m->pic.InService(1)) m->ports.Write(0xA0, ocw::kNonSpecificEoi);
                                                 m->ports.Write(0x20, ocw::kNonSpecificEoi);
                                               },
                                               this};
  }
}

// int 8: the BIOS counts ticks since midnight, lets int 1Ch run, acknowledges.
void Machine::BiosTimerTick() {
  uint32_t ticks = memory.ReadDword(bda::kSegment, bda::kTickCount) + 1;
  // At the day's count the ticks restart from 0 and the midnight flag is set for the next reader.
  if (ticks >= bda::kTicksPerDay) {
    ticks = 0;
    memory.WriteByte(bda::kSegment, bda::kMidnight, 1);
  }
  memory.WriteDword(bda::kSegment, bda::kTickCount, ticks);
  Int(kIntUserTick);
  // The EOI comes after int 1Ch, so the user tick handler runs before IRQ 0 is acknowledged.
  ports.Write(pic_port::kMasterCommand, ocw::kNonSpecificEoi);
}

void Machine::SetVector(uint8_t number, InterruptVector vector) {
  vectors_[number] = vector ? vector : InterruptVector{Iret, nullptr};
}

void Machine::CallInterrupt(InterruptVector handler) {
  // The saved flag is restored afterwards, so an sti inside a handler does not outlast it, and
  // nested calls unwind in order.
  const bool saved = interruptsEnabled_;
  interruptsEnabled_ = false;
  handler();
  interruptsEnabled_ = saved;
}

uint8_t Machine::In(uint16_t port) {
  // Due events run before the read, so a device shows their effect. Out runs its safe point after
  // the write, so an interrupt the write allowed is delivered at once.
  SafePoint();
  return ports.Read(port);
}

void Machine::Out(uint16_t port, uint8_t value) {
  ports.Write(port, value);
  SafePoint();
}

void Machine::Sti() {
  interruptsEnabled_ = true;
  SafePoint();
}

void Machine::RunDueEvents() {
  while (clock.RunDueEvent()) DeliverInterrupts();
}

void Machine::DeliverInterrupts() {
  if (!interruptsEnabled_) return;
  // A pending Ctrl-Break goes before any IRQ. A negative Acknowledge is taken as no request left.
  if (keyboard.TakeBreak()) Int(kIntCtrlBreak);
  while (interruptsEnabled_ && pic.HasRequest()) {
    const int irq = pic.Acknowledge();
    if (irq < 0) return;
    CallInterrupt(vectors_[IrqVector(irq)]);
  }
}

// The safe point's slow way: the host's turn when it is due, then the events.
void Machine::RunDueWork(Nanos now) {
  // While set, nested SafePoint calls skip this work and WaitForInterrupt never sleeps. A signal's
  // end recorded meanwhile is made by EndIfAsked once the flag is cleared.
  inSafePoint_ = true;
  if (!clock.IsVirtual() && now - lastHostPoll_ >= kHostPollInterval) ServiceHost();
  RunDueEvents();
  inSafePoint_ = false;
  EndIfAsked();
}

void Machine::ServiceHost() {
  lastHostPoll_ = clock.Now();
  if (host.HasWatches()) host.Poll(0);
  PresentScreen(false);
}

void Machine::PresentScreen(bool force) {
  if (!terminal_ || !terminal_->IsTakenOver()) return;
  const Nanos now = clock.Now();
  // For example, last shown at 100 ms: a call at 110 ms is skipped, one at 115 ms presents.
  if (!force && now - lastPresent_ < kPresentInterval) return;
  lastPresent_ = now;
  ScreenPicture picture;
  picture.cells = video.Cells();
  picture.monochrome = video.Monochrome();
  picture.cursorVisible = video.CursorVisible();
  picture.cursorColumn = video.CursorColumn();
  picture.cursorRow = video.CursorRow();
  terminal_->Present(picture);
}

void Machine::WaitForInterrupt() {
  if (inSafePoint_) return;  // never sleep inside an event or a handler's safe point
  inSafePoint_ = true;
  const bool delivered = interruptsEnabled_ && pic.PendingIrq() >= 0;
  if (!delivered) {
    // Virtual time does not sleep: the clock jumps to the next event's wake-up time and stands
    // still when nothing is scheduled.
    if (clock.IsVirtual()) {
      if (host.HasWatches()) host.Poll(0);
      const Nanos next = clock.NextEventTime();
      if (next != kNever) clock.AdvanceTo(clock.WakeUpTime(next));
    } else {
      PresentScreen(true);
      Nanos timeout = clock.NextEventTime();
      // Next event at 1005 ms, now 1000 ms: 5 ms; an overdue event gives 0. A key deadline, the
      // wait on a half-received key sequence, shortens it.
      if (timeout != kNever) timeout = std::max<Nanos>(0, timeout - clock.Now());
      if (terminal_) {
        const int64_t keyDeadline = terminal_->PendingInputDeadlineNs();
        if (keyDeadline >= 0 && keyDeadline < timeout) timeout = keyDeadline;
      }
      host.Poll(timeout);
      // A deadline of 0 has passed: the pending input is decoded now, though no byte arrived.
      if (terminal_ && terminal_->PendingInputDeadlineNs() == 0) PumpTerminalInput();
      lastHostPoll_ = clock.Now();
    }
  }
  RunDueEvents();
  inSafePoint_ = false;
  EndIfAsked();
  DeliverInterrupts();
}

void Machine::EndIfAsked() {
  if (endAsked_ == 0) return;
  const int status = endAsked_;
  // Cleared first, so the exit chain's own safe points do not start a second end.
  endAsked_ = 0;
  Terminate(status);
}

void Machine::RunFor(Nanos duration) {
  const Nanos end = clock.Now() + duration;
  // Time advances event by event, so each one runs at its own time: with events at 3 and 7 ms and
  // 10 ms to run, the clock stops at 3, 7, then 10.
  while (clock.NextEventTime() <= end) {
    clock.AdvanceTo(std::min(clock.WakeUpTime(clock.NextEventTime()), end));
    SafePoint();
  }
  clock.AdvanceTo(end);
  SafePoint();
}

uint8_t Machine::GetVideoMode() {
  SafePoint();
  return video.GetMode();
}

void Machine::SetVideoMode(uint8_t mode) {
  SafePoint();
  if (terminal_ && !terminal_->IsTakenOver()) {
    std::string error;
    if (!terminal_->TakeOver(error)) {
      ReportAtExit(error);
      // A terminal that cannot be taken over ends the program with status 3, its reason printed
      // after shutdown.
      Terminate(3);
    }
  }
  video.SetMode(mode);
  PresentScreen(true);
}

void Machine::SetCursorShape(uint8_t startLine, uint8_t endLine) {
  SafePoint();
  video.SetCursorShape(startLine, endLine);
}

void Machine::GetCursorShape(uint8_t& startLine, uint8_t& endLine) {
  SafePoint();
  const uint16_t shape = memory.ReadWord(bda::kSegment, bda::kCursorShape);
  // The BIOS keeps the start line in the high byte and the end line in the low byte.
  startLine = static_cast<uint8_t>(shape >> 8);
  endLine = static_cast<uint8_t>(shape & 0xFF);
}

void Machine::SetCursorPosition(uint8_t row, uint8_t column) {
  SafePoint();
  video.SetCursorPosition(row, column);
}

void Machine::ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
  SafePoint();
  video.ScrollUp(lines, attribute, top, left, bottom, right);
}

void Machine::ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom,
                         uint8_t right) {
  SafePoint();
  video.ScrollDown(lines, attribute, top, left, bottom, right);
}

bool Machine::KeyWaiting(uint16_t& key) {
  SafePoint();
  if (!keyboard.HasKey()) return false;
  key = keyboard.Peek();
  return true;
}

uint16_t Machine::ReadKey() {
  SafePoint();
  while (!keyboard.HasKey()) WaitForInterrupt();
  const uint16_t key = keyboard.Pop();
  if (terminal_) {
    // Popping made room, so the terminal moves its held keys into the buffer and its input may be
    // watched again.
    terminal_->RefillKeyboard(keyboard);
    WatchTerminalInput();
  }
  return key;
}

void Machine::SuspendTerminal() {
  if (terminal_ && terminal_->IsTakenOver()) terminal_->Release();
}

void Machine::ResumeTerminal() {
  if (!terminal_ || terminal_->IsTakenOver()) return;
  std::string error;
  if (terminal_->TakeOver(error)) PresentScreen(true);
}

void Machine::PumpTerminalInput() {
  terminal_->PumpInput(keyboard);
  // A terminal gone without a SIGHUP would leave poll() ready for ever.
  if (terminal_->InputLost()) OnHostSignal(SIGHUP);
  WatchTerminalInput();
}

// While the terminal keeps as many keys as it will, what else it sent stays
// unread and unwatched, or poll() would find it ready for ever.
void Machine::WatchTerminalInput() {
  const int fd = terminal_->InputFd();
  const bool wanted = fd >= 0 && terminal_->WantsInput();
  // The watch is changed only when wanted differs from what is watched, so Watch and Unwatch
  // alternate.
  if (wanted == inputWatched_) return;
  inputWatched_ = wanted;
  if (wanted)
    host.Watch(fd, [this] { PumpTerminalInput(); });
  else
    host.Unwatch(fd);
}

void Machine::OnHostSignal(int signal) {
  // A resize never ends the program: the terminal redraws, then the program's own hook runs.
  if (signal == SIGWINCH) {
    if (terminal_) terminal_->Resized();
    PresentScreen(true);
    if (resized) resized();
    return;
  }
  // Putting the Minitel back needs the virtual PC running: it is done from
  // the program's own wait, once out of the host's dispatch. A second
  // signal meanwhile ends at once.
  if (putBack && !puttingBack_ && inSafePoint_) {
    endAsked_ = 128 + signal;
    return;
  }
  Terminate(128 + signal);
}

void Machine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // The exit chain: each procedure puts the previous head back itself.
  while (exitProc) {
    // Each procedure is taken off before it runs, so one that installs a successor is called next,
    // with interrupts enabled.
    const ExitProcedure p = exitProc;
    exitProc = ExitProcedure{};
    interruptsEnabled_ = true;
    p();
  }
  // Shutdown actions run in reverse order of registration.
  for (auto it = shutdownActions_.rbegin(); it != shutdownActions_.rend(); ++it) (*it)();
  shutdownActions_.clear();
  dos.DropAllBeside();
  // The terminal is given back before the messages, so they land on the normal screen.
  if (terminal_ && terminal_->IsTakenOver()) terminal_->Release();
  for (const std::string& m : exitMessages_) std::fprintf(stderr, "%s\n", m.c_str());
  exitMessages_.clear();
  std::fflush(stdout);
  std::fflush(stderr);
}

void Machine::EndProgramOnFatalError() {
  gFatalErrorMachine = this;
  // This replaces the process-wide terminate handler.
  std::set_terminate(OnFatalError);
}

void Machine::Terminate(int exitCode) {
  // putBack is moved out and cleared before it runs, and puttingBack_ stays set, so a signal or
  // Terminate during it skips straight to shutdown.
  if (putBack && !puttingBack_ && !shutDown_) {
    puttingBack_ = true;
    if (terminal_ && terminal_->IsTakenOver()) terminal_->Release();
    const std::function<void()> action = std::move(putBack);
    putBack = nullptr;
    action();
  }
  Shutdown();
  std::exit(exitCode);
}

}  // namespace pc
