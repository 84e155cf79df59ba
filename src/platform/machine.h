// The virtual PC: one Machine owns every device (port bus, PIC, PIT, video,
// keyboard, memory, clock) and the CPU's interrupt flag and vector table.
// Interrupts are delivered on the program's one thread at safe points: port
// accesses, sti, BIOS and DOS calls and WaitForInterrupt().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/host_events.h"
#include "platform/host_notices.h"
#include "platform/host_terminal.h"
#include "platform/keyboard.h"
#include "platform/pic.h"
#include "platform/pit.h"
#include "platform/port_bus.h"
#include "platform/procedure.h"
#include "platform/real_memory.h"
#include "platform/speaker.h"
#include "platform/video.h"

namespace pc {

constexpr uint8_t kIntTimer = 0x08;
constexpr uint8_t kIntCtrlBreak = 0x1B;
constexpr uint8_t kIntUserTick = 0x1C;

// The interrupt number of an IRQ: 08h-0Fh for IRQ 0-7, 70h-77h for IRQ 8-15.
constexpr uint8_t IrqVector(int irq) { return static_cast<uint8_t>(irq < 8 ? 8 + irq : 0x68 + irq); }

struct MachineConfig {
  ClockMode clockMode = ClockMode::Virtual;
  bool monochrome = false;                      // the equipment word's display
  std::unique_ptr<HostTerminal> terminal;       // none: headless
  bool watchSignals = false;                    // SIGTERM, SIGHUP, SIGINT end the program
};

class Machine {
 public:
  explicit Machine(MachineConfig config = {});
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // --- what the system's code sees -------------------------------------
  uint8_t In(uint16_t port);
  void Out(uint16_t port, uint8_t value);
  void Cli() { interruptsEnabled_ = false; }
  void Sti();
  bool InterruptsEnabled() const { return interruptsEnabled_; }

  InterruptVector GetVector(uint8_t number) const { return vectors_[number]; }
  void SetVector(uint8_t number, InterruptVector vector);
  // Calls a handler as the CPU would for an interrupt: flags saved, interrupts
  // off while it runs, flags restored by its return.
  void CallInterrupt(InterruptVector handler);
  void Int(uint8_t number) { CallInterrupt(vectors_[number]); }
  // Exchanges the Ctrl-Break vector with the one the system had when the
  // program started, around a child program, as the run-time's SwapVectors.
  void SwapVectors() { std::swap(vectors_[kIntCtrlBreak], systemCtrlBreak_); }

  // Sleeps until the next host or scheduled event, delivers what results,
  // returns. Every polling loop calls it when a pass found nothing to do.
  void WaitForInterrupt();
  // Services BIOS and DOS calls make before doing their work. A script makes
  // one between any two of its lines: when nothing is due it costs one clock
  // read and a look at the controllers' requests.
  void SafePoint() {
    if (!inSafePoint_) {
      const Nanos now = clock.Now();
      if (now >= clock.NextEventTime() || (!clock.IsVirtual() && now - lastHostPoll_ >= kHostPollInterval))
        RunDueWork(now);
    }
    if (interruptsEnabled_ && (keyboard.BreakPending() || pic.HasRequest())) DeliverInterrupts();
  }

  // int 10h and int 11h.
  uint8_t GetVideoMode();
  // Sets the mode (clearing the screen); the first call takes the host
  // terminal over and ends the program with a message when it cannot.
  void SetVideoMode(uint8_t mode);
  void SetCursorShape(uint8_t startLine, uint8_t endLine);
  // int 10h AH=03h: the shape as the BIOS keeps it.
  void GetCursorShape(uint8_t& startLine, uint8_t& endLine);
  void SetCursorPosition(uint8_t row, uint8_t column);
  void ScrollUp(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
  void ScrollDown(uint8_t lines, uint8_t attribute, uint8_t top, uint8_t left, uint8_t bottom, uint8_t right);
  uint16_t EquipmentWord() const { return memory.ReadWord(bda::kSegment, bda::kEquipment); }

  // int 16h: AH=01h and AH=00h (which waits).
  bool KeyWaiting(uint16_t& key);
  uint16_t ReadKey();

  // The exit chain, run at every end of the program.
  ExitProcedure exitProc;
  // Runs the exit chain, gives the host terminal and devices back, prints the
  // platform's own messages on standard error and ends the process.
  [[noreturn]] void Terminate(int exitCode);
  // Runs the exit chain and gives the host back without ending the process.
  void Shutdown();
  // What the program changed on a peer (the Minitel's speed, its routing),
  // put back when a signal ends it, before the exit chain: run once, the
  // terminal given back first; a second signal meanwhile ends at once, the
  // exit chain still run. Bounded by the program's own waits.
  std::function<void()> putBack;
  // A fatal error of the program (an uncaught C++ exception, std::terminate)
  // ends it through Terminate(255) on this machine, so the exit chain still
  // runs. For the program's one machine; a crash signal only gets the
  // terminal back (see the terminal back-end).
  void EndProgramOnFatalError();
  // The name that starts the program's lines on standard error
  // ("korvan: ...", "zumak: ...").
  std::string programName = "korvan";
  // A message for standard error once the terminal has been given back.
  void ReportAtExit(std::string message) { exitMessages_.push_back(std::move(message)); }
  bool HasReportsAtExit() const { return !exitMessages_.empty(); }
  // Host resources a back-end must release at the end (serial devices, ...).
  void AddShutdownAction(std::function<void()> action) { shutdownActions_.push_back(std::move(action)); }
  // Called on SIGWINCH after the terminal back-end's own redraw, for a
  // program that draws on the terminal itself.
  std::function<void()> resized;

  // Hands the terminal to a child program and takes it back afterwards.
  void SuspendTerminal();
  void ResumeTerminal();

  // --- the devices ------------------------------------------------------
  Clock clock;
  RealMemory memory;
  PortBus ports;
  Pic pic;
  Pit pit;
  Video video;
  Keyboard keyboard;
  Speaker speaker;
  HostEvents host;
  HostNotices notices;
  Dos dos;
  HostTerminal* terminal() { return terminal_.get(); }

  // Virtual clock: lets time pass, running every event due on the way.
  void RunFor(Nanos duration);

 private:
  void InstallBiosHandlers();
  void BiosTimerTick();
  static constexpr Nanos kHostPollInterval = 2 * kNanosPerMilli;

  void RunDueEvents();
  void RunDueWork(Nanos now);
  void DeliverInterrupts();
  void ServiceHost();
  void PresentScreen(bool force);
  void OnHostSignal(int signal);
  void EndIfAsked();
  void PumpTerminalInput();
  void WatchTerminalInput();

  std::unique_ptr<HostTerminal> terminal_;
  InterruptVector vectors_[256];
  InterruptVector systemCtrlBreak_;
  bool interruptsEnabled_ = true;
  bool inSafePoint_ = false;
  bool shutDown_ = false;
  bool puttingBack_ = false;
  int endAsked_ = 0;  // a signal's status, the end to make once out of the dispatch
  bool inputWatched_ = false;
  Nanos lastHostPoll_ = 0;
  Nanos lastPresent_ = 0;
  std::vector<std::string> exitMessages_;
  std::vector<std::function<void()>> shutdownActions_;
};

}  // namespace pc
