// Reading the option words of KORVAN.CFG and of the command line.
#include "settings/load_settings.h"

#include <string>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "settings/config_file.h"
#include "settings/options.h"

namespace korvan {
namespace {

// Where a bad word was found, for the line on standard error.
struct WordPlace {
  uint32_t line = 0;  // 0: the command line
  uint32_t number = 0;
  std::string configFile;  // host path, for a word of KORVAN.CFG
};

// The original line on standard output, where the DOS program wrote it, and
// the one line on standard error a Linux caller looks at, which also names
// the word (KORVAN.CFG may come from anywhere along PATH: it is named too).
void ReportBadWord(pc::Machine& machine, const ShortString& message, const ShortString& word, const WordPlace& at) {
  ReportOptionError(machine, message, at.line, at.number);
  const std::string where = at.line == 0 ? "parameter " + std::to_string(at.number)
                                   : "line " + std::to_string(at.line) + ", word " + std::to_string(at.number) +
                                         " of " + at.configFile;
  machine.ReportAtExit(machine.programName + ": " + pc::Cp437ToHost(word.view()) + ": " +
                       pc::Cp437ToHost(message.view()) + " (" + where + "); see " + machine.programName + " --help");
}

// Steps every word goes through; false when it was reported.
bool ApplyWord(pc::Machine& machine, Settings& settings, const ShortString& word, const WordPlace& at) {
  OptionToken token;
  ShortString message;
  if (!SplitOptionToken(word, token))
    message = kSyntaxError;
  else
    message = ApplyOption(token, settings, machine.memory);
  if (message.Empty()) return true;
  ReportBadWord(machine, message, word, at);
  return false;
}

// Words are cut at spaces only; a run of spaces is one separator.
bool ApplyLine(pc::Machine& machine, Settings& settings, const ShortString& text, WordPlace& at) {
  const std::string_view t = text.view();
  at.number = 0;
  size_t pos = 0;
  while (pos < t.size()) {
    if (t[pos] == ' ') {
      ++pos;
      continue;
    }
    size_t end = t.find(' ', pos);
    if (end == std::string_view::npos) end = t.size();
    ++at.number;
    if (!ApplyWord(machine, settings, ShortString(t.substr(pos, end - pos)), at)) return false;
    pos = end;
  }
  return true;
}

}  // namespace

void ReportOptionError(pc::Machine& machine, const ShortString& message, uint32_t line, uint32_t word) {
  std::string out = message.str();
  if (line != 0) out += "  ligne n\xF8" + std::to_string(line) + "  param.n\xF8";
  else out += "   param.n\xF8";
  out += std::to_string(word);
  machine.dos.WriteStdoutLine(out);
}

bool LoadSettings(pc::Machine& machine, Settings& settings, const std::vector<ShortString>& parameters) {
  uint16_t handle;
  ShortString configName;
  if (FindConfigFile(machine, handle, &configName)) {
    TextLineReader reader(machine, handle);
    ShortString text;
    WordPlace at;
    at.configFile = machine.dos.HostPath(machine.dos.FullPath(configName).view());
    bool ok = true;
    while (ok && reader.ReadLine(text)) {
      ++at.line;
      if (!text.Empty()) ok = ApplyLine(machine, settings, text, at);
    }
    machine.dos.Close(handle);
    if (!ok) return false;
  }
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (!ApplyWord(machine, settings, parameters[i], WordPlace{0, static_cast<uint32_t>(i + 1), {}})) return false;
  }
  return true;
}

}  // namespace korvan
