// Giving the terminal back from a signal handler: what it takes is prepared
// when the terminal is taken over, and replayed with async-signal-safe calls.
#pragma once

#include <termios.h>

#include <string_view>

namespace pc {

// Remembers the terminal modes to put back and the bytes that leave the
// full screen (attributes off, cursor shown, keypad mode off, main screen).
void ArmTerminalRescue(const termios& saved, std::string_view leaveSequence);
void DisarmTerminalRescue();
// Async-signal-safe: gives the terminal back if it is held; harmless if not.
void RescueTerminal();

}  // namespace pc
