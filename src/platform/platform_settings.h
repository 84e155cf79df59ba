// How the virtual PC is wired to the host: the display kind, the memory
// budget, what each COM and LPT port is connected to. Read from environment
// variables, apart from KORVAN's own options and configuration file.
#pragma once

#include <cstdint>
#include <string>

namespace pc {

// The least memory budget taken: the default rings (2 x 8K), the page and
// its DRCS store take about 21K, and a script needs room of its own.
constexpr uint32_t kLeastMemoryBudget = 32 * 1024;

// KORVAN_SCRIPT_TEXT: how a ZUMAK script file's text is read.
enum class ScriptText : uint8_t {
  Auto,   // as the file shows: DOS text, or the LF line ends and UTF-8 of a Linux editor
  Cp437,  // DOS text, byte for byte: code page 437, lines end at CR LF
  Utf8,   // UTF-8, lines end at LF (or CR LF)
};

struct PlatformSettings {
  bool monochrome = false;      // KORVAN_DISPLAY: colour (default) or mono
  uint32_t memoryBudget = 0;    // KORVAN_MEMORY: bytes, or with K; 0 = the default budget
  // KORVAN_COM1..KORVAN_COM4: "sim" (the built-in simulated Minitel),
  // "none", or a host device path (/dev/ttyUSB0, a pty). COM1 is "sim".
  std::string com[4] = {"sim", "none", "none", "none"};
  // KORVAN_LPT1..KORVAN_LPT3: a file to print into, "|command" to pipe to a
  // print command (lp), or "none" (the printer is not ready).
  std::string lpt[3] = {"none", "none", "none"};
  uint32_t simSpeed = 1200;     // KORVAN_SIM_SPEED: the simulated Minitel's speed at power-on
  std::string simModel = "1b";  // KORVAN_SIM_MODEL: 1b (300/1200/4800) or 2 (also 9600)
  // KORVAN_SERVICE (or its older name KORVAN_SIM_SERVICE): the service the
  // Minitel reaches: "demo", "tcp:HOST:PORT", "ws://HOST:PORT/PATH",
  // "wss://HOST:PORT/PATH", a name from the services file or "directory"
  // (read by services::ChooseService). The simulated Minitel's modem dials
  // it; with a device on a COM port and the setting given, KORVAN is that
  // Minitel's modem.
  std::string service = "demo";
  bool serviceGiven = false;  // set in the environment: a device's Minitel gets KORVAN as its modem
  // KORVAN_SPEED: the line's speed, which the set-up switches the Minitel to.
  uint32_t lineSpeed = 1200;
  // KORVAN_CAPTURE: a file every byte received on a COM port is appended to.
  std::string capture;
  ScriptText scriptText = ScriptText::Auto;  // KORVAN_SCRIPT_TEXT: auto, cp437 or utf-8
  // KORVAN_PAGE_TEXT: the page saved, appended and printed as DOS text
  // (cp437, CR LF: the default) or as UTF-8 with LF (utf-8).
  bool pageTextUtf8 = false;
};

// Reads the settings from the environment; false with a message when a value
// is not understood.
bool ReadPlatformSettings(PlatformSettings& settings, std::string& error);
// KORVAN_MEMORY alone (budget unchanged when it is not set); false with a
// message when it is not understood.
bool ReadMemoryBudget(uint32_t& budget, std::string& error);
// KORVAN_SCRIPT_TEXT alone (Auto when it is not set); false with a message
// when it is not understood.
bool ReadScriptTextSetting(ScriptText& text, std::string& error);
// KORVAN_PAGE_TEXT alone (cp437 when it is not set), or zumak's --page-text
// value when `value` is given; false with a message when not understood.
bool ReadPageTextSetting(bool& utf8, std::string& error, const char* value = nullptr);
// The lines that document them, for --help.
const char* PlatformSettingsHelp();

}  // namespace pc
