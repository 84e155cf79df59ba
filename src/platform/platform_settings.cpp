// Platform settings from the environment.
#include "platform/platform_settings.h"

#include <errno.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/writable_place.h"

namespace pc {
namespace {
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

enum class SizeParse { Ok, Malformed, TooLarge };

SizeParse ParseSize(const char* text, uint32_t& out) {
  if (*text < '0' || *text > '9') return SizeParse::Malformed;  // no sign, no blanks
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  const bool overflow = errno == ERANGE;
  unsigned long long scale = 1;
  if (*end == 'K' || *end == 'k') scale = 1024, ++end;
  else if (*end == 'M' || *end == 'm') scale = 1024 * 1024, ++end;
  if (*end != '\0') return SizeParse::Malformed;
  if (overflow || v > 0xFFFFFFFFull / scale) return SizeParse::TooLarge;
  out = static_cast<uint32_t>(v * scale);
  return SizeParse::Ok;
}
}  // namespace

bool ReadMemoryBudget(uint32_t& budget, std::string& error) {
  const char* v = Env("KORVAN_MEMORY");
  if (!v) return true;
  const SizeParse parsed = ParseSize(v, budget);
  if (parsed == SizeParse::TooLarge)
    return error = std::string("KORVAN_MEMORY: '") + v + "' is too large (at most 4194303K)", false;
  if (parsed != SizeParse::Ok || budget < kLeastMemoryBudget)
    return error = std::string("KORVAN_MEMORY: expected a size of at least 32K, not '") + v + "'", false;
  return true;
}

bool ReadScriptTextSetting(ScriptText& text, std::string& error) {
  text = ScriptText::Auto;
  const char* v = Env("KORVAN_SCRIPT_TEXT");
  if (!v) return true;
  if (!strcasecmp(v, "auto")) text = ScriptText::Auto;
  else if (!strcasecmp(v, "cp437")) text = ScriptText::Cp437;
  else if (!strcasecmp(v, "utf-8") || !strcasecmp(v, "utf8")) text = ScriptText::Utf8;
  else return error = std::string("KORVAN_SCRIPT_TEXT: expected auto, cp437 or utf-8, not '") + v + "'", false;
  return true;
}

bool ReadPageTextSetting(bool& utf8, std::string& error, const char* value) {
  const char* v = value ? value : Env("KORVAN_PAGE_TEXT");
  utf8 = false;
  if (!v) return true;
  if (!strcasecmp(v, "utf-8") || !strcasecmp(v, "utf8")) utf8 = true;
  else if (strcasecmp(v, "cp437") != 0)
    return error = std::string(value ? "--page-text" : "KORVAN_PAGE_TEXT") + ": expected cp437 or utf-8, not '" + v +
                   "'", false;
  return true;
}

bool ReadPlatformSettings(PlatformSettings& s, std::string& error) {
  if (const char* v = Env("KORVAN_DISPLAY")) {
    if (!std::strcmp(v, "mono") || !std::strcmp(v, "monochrome")) s.monochrome = true;
    else if (!std::strcmp(v, "colour") || !std::strcmp(v, "color")) s.monochrome = false;
    else return error = std::string("KORVAN_DISPLAY: expected colour or mono, not '") + v + "'", false;
  }
  if (!ReadMemoryBudget(s.memoryBudget, error)) return false;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "KORVAN_COM" + std::to_string(i + 1);
    if (const char* v = Env(name.c_str())) s.com[i] = v;
  }
  for (int i = 0; i < 3; ++i) {
    const std::string name = "KORVAN_LPT" + std::to_string(i + 1);
    if (const char* v = Env(name.c_str())) s.lpt[i] = v;
    // A printer file is checked now: a print that fails only after the
    // page was composed loses it.
    if (s.lpt[i] != "none" && s.lpt[i][0] != '|' && !CheckWritablePlace(name, s.lpt[i], error)) return false;
  }
  if (const char* v = Env("KORVAN_SIM_SPEED")) {
    const std::string t = v;
    if (t != "300" && t != "1200" && t != "4800" && t != "9600")
      return error = "KORVAN_SIM_SPEED: expected 300, 1200, 4800 or 9600, not '" + t + "'", false;
    s.simSpeed = static_cast<uint32_t>(std::stoul(t));
  }
  if (const char* v = Env("KORVAN_SIM_MODEL")) {
    const std::string t = v;
    if (t != "1b" && t != "1B" && t != "2") return error = "KORVAN_SIM_MODEL: expected 1b or 2, not '" + t + "'", false;
    s.simModel = t == "2" ? "2" : "1b";
  }
  // The newer name wins when both are set. The programs check the value at
  // start (an address, a name from the services file, or "directory").
  for (const char* name : {"KORVAN_SIM_SERVICE", "KORVAN_SERVICE"}) {
    const char* v = Env(name);
    if (!v) continue;
    s.service = v;
    s.serviceGiven = true;
  }
  if (const char* v = Env("KORVAN_SPEED")) {
    const std::string t = v;
    if (t != "1200" && t != "4800" && t != "9600")
      return error = "KORVAN_SPEED: expected 1200, 4800 or 9600, not '" + t + "'", false;
    s.lineSpeed = static_cast<uint32_t>(std::stoul(t));
  }
  if (const char* v = Env("KORVAN_CAPTURE")) {
    // A capture that cannot be written would be lost with the whole session.
    s.capture = v;
    if (!CheckWritablePlace("KORVAN_CAPTURE", s.capture, error)) return false;
  }
  if (!ReadScriptTextSetting(s.scriptText, error)) return false;
  if (!ReadPageTextSetting(s.pageTextUtf8, error)) return false;
  if (s.simModel == "1b" && s.simSpeed == 9600)
    return error = "KORVAN_SIM_SPEED: a Minitel 1B has no 9600 bit/s (set KORVAN_SIM_MODEL=2)", false;
  return true;
}

const char* PlatformSettingsHelp() {
  return "Platform settings (environment variables of the virtual PC):\n"
         "  KORVAN_DISPLAY=colour|mono    display adapter reported by the BIOS (default colour)\n"
         "  KORVAN_MEMORY=SIZE            memory for the program's blocks (default 512K,\n"
         "                                at least 32K)\n"
         "  KORVAN_COM1..KORVAN_COM4=sim|none|DEVICE\n"
         "                                what each serial port is wired to: the built-in\n"
         "                                simulated Minitel (COM1's default), nothing, or a\n"
         "                                host serial device or pty such as /dev/ttyUSB0\n"
         "  KORVAN_LPT1..KORVAN_LPT3=none|FILE|'|COMMAND'\n"
         "                                printer: not ready (default), output appended to a\n"
         "                                file, or piped to a print command such as '|lp'\n"
         "                                (a file's directory is checked at start)\n"
         "  KORVAN_SIM_SPEED=300|1200|4800|9600\n"
         "                                the simulated Minitel's speed at power-on (1200)\n"
         "  KORVAN_SIM_MODEL=1b|2         the simulated Minitel's model (1b: up to 4800 bit/s)\n"
         "  KORVAN_SERVICE=ADDRESS|NAME|directory\n"
         "                                the service the Minitel reaches: demo (the\n"
         "                                built-in demo service, the default),\n"
         "                                tcp:HOST:PORT (a raw TCP stream),\n"
         "                                ws://HOST:PORT/PATH or wss://HOST:PORT/PATH\n"
         "                                (WebSocket), a service of the services file by\n"
         "                                its name, or that file's directory; dialled\n"
         "                                once KORVAN has set the Minitel up: by the\n"
         "                                simulated Minitel's modem, or, with a device on\n"
         "                                the port, by KORVAN as the Minitel's modem\n"
         "                                (unset: the Minitel's own). Older name:\n"
         "                                KORVAN_SIM_SERVICE\n"
         "  KORVAN_SERVICES=FILE          the services file, one service a line:\n"
         "                                NAME ADDRESS [echo=service|minitel]\n"
         "                                [cnxfin=hangup|service] [protocol=NAME]\n"
         "                                [ping=SECONDS] (default\n"
         "                                $XDG_CONFIG_HOME/korvan/services, else\n"
         "                                /etc/korvan/services)\n"
         "  KORVAN_SPEED=1200|4800|9600   the line's speed, which the set-up switches the\n"
         "                                Minitel to (default 1200)\n"
         "  KORVAN_CAPTURE=FILE           append every byte received on the line to FILE,\n"
         "                                a videotex capture that korvan-vdt reads back\n"
         "                                (its directory is checked at start)\n"
         "  KORVAN_LOCK_DIR=DIR           where serial lines' lock files (LCK..ttyUSB0) are\n"
         "                                kept (default /run/lock, else /var/lock)\n"
         "  KORVAN_SCRIPT_TEXT=auto|cp437|utf-8\n"
         "                                how ZUMAK scripts are read: as each file shows\n"
         "                                (default), DOS text (CP437, CR LF) byte for byte,\n"
         "                                or UTF-8 with LF line ends\n"
         "  KORVAN_PAGE_TEXT=cp437|utf-8  the page saved (F6, F7), printed (F5) and written by\n"
         "                                zumak --save-page: DOS text (CP437, CR LF; default)\n"
         "                                or UTF-8 with LF\n"
         "  NO_COLOR                      grey levels instead of colours on the terminal\n";
}

}  // namespace pc
