// zumak's options through getopt_long, and their help.
#include "zumak_cli/zumak_options.h"

#include <getopt.h>

#include <string_view>

#include "common/usage_fault.h"

namespace zumak {

namespace {

enum : int { kSavePage = 256, kPageText };

constexpr option kLongOptions[] = {
    {"line", no_argument, nullptr, 'l'},
    {"option", required_argument, nullptr, 'o'},
    {"save-page", required_argument, nullptr, kSavePage},
    {"page-text", required_argument, nullptr, kPageText},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

bool ParseZumakOptions(int argc, char** argv, ZumakOptions& options, std::string& error) {
  optind = 1;
  opterr = 0;  // the messages are ours
  for (;;) {
    const int c = getopt_long(argc, argv, "lo:h", kLongOptions, nullptr);
    if (c == -1) break;
    switch (c) {
      case 'l': options.line = true; break;
      case 'o': options.korvanWords.emplace_back(std::string_view(optarg)); break;
      case kSavePage: options.savePage = optarg; break;
      case kPageText: options.pageText = optarg; break;
      case 'h': options.help = true; return true;
      case 'V': options.version = true; return true;
      default:
        error = RefusedOption(argv);
        return false;
    }
  }
  if (argc - optind != 1) {
    error = "one script file expected";
    return false;
  }
  options.scriptFile = argv[optind];
  if (!options.savePage.empty() && !options.line) {
    error = "--save-page needs --line: without the line there is no page";
    return false;
  }
  if (!options.pageText.empty() && options.savePage.empty()) {
    error = "--page-text needs --save-page";
    return false;
  }
  if (!options.korvanWords.empty() && !options.line) {
    error = "--option needs --line";
    return false;
  }
  return true;
}

void PrintZumakHelp(std::FILE* out) {
  std::fputs(
      "usage: zumak [--line [--option WORD]... [--save-page FILE [--page-text FORM]]] SCRIPT\n"
      "Runs one ZUMAK script without the full screen. PRINT lines and error\n"
      "reports go to standard output.\n"
      "\n"
      "  -l, --line            open the Minitel line first, as 'korvan /COM1' does:\n"
      "                        KORVAN.CFG is read (its port, IRQ, buffers, /SIL,\n"
      "                        /SLOW...), the local Minitel is found and set to\n"
      "                        1200 bit/s, and its speed is put back at the end.\n"
      "                        The Minitel commands (SEND, WAITXY, ENVOI...) work\n"
      "                        only with it; the page follows the line meanwhile.\n"
      "  -o, --option WORD     one of KORVAN's option words, applied after\n"
      "                        KORVAN.CFG (repeatable): -o /COM2, -o /SIL\n"
      "      --save-page FILE  at the end of the script, however it ended, write\n"
      "                        the page as F6 saves it (24 lines; a file saved\n"
      "                        whole or not at all)\n"
      "      --page-text FORM  cp437 (CR LF, code page 437: the default) or utf-8\n"
      "                        (LF); KORVAN_PAGE_TEXT when not given\n"
      "  -h, --help            this help\n"
      "      --version         the version\n"
      "\n"
      "COM1 is the built-in simulated Minitel unless KORVAN_COM1 names a device\n"
      "(KORVAN_COM1=/dev/ttyUSB0). Ctrl-C, SIGTERM and SIGHUP stop the script\n"
      "with \"Interruption externe\" (a DELAY too), the page is still saved and\n"
      "the Minitel's speed put back (status 1); a second one, or an end that\n"
      "takes more than 4 seconds, leaves at once with status 128+N.\n"
      "\n"
      "KORVAN_MEMORY sets the memory for the script's blocks, as for korvan.\n"
      "A script is DOS text (code page 437, CR LF) or the text of a Linux editor\n"
      "(LF line ends, UTF-8); KORVAN_SCRIPT_TEXT=auto|cp437|utf-8 forces one\n"
      "reading. It is read again at every GOTO, so it cannot come from a pipe.\n"
      "\n"
      "Exit status: 0 the script ended, 1 it stopped on an error, 2 the script\n"
      "file could not be opened, a bad command line, a setting not understood\n"
      "(KORVAN_..., an --option word, KORVAN.CFG) or a file to be written\n"
      "later in a directory that is missing or not writable (--save-page,\n"
      "KORVAN_CAPTURE, KORVAN_LPTn), 3 the line or the Minitel could not be set\n"
      "up (or Ctrl-C while the Minitel was looked for), 4 standard output could\n"
      "not be written, 128+N ended by signal N.\n",
      out);
}

}  // namespace zumak
