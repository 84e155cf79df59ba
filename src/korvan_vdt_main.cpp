// korvan-vdt: shows videotex page captures (.vdt files, raw streams as sent to
// a Minitel) as the text a person reads on the screen, one page per file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "videotex/decoder.h"
#include "videotex/page_model.h"
#include "videotex/page_text.h"

namespace {

using namespace korvan;

struct Options {
  bool statusRow = false;  // also print row 0 before the page
  bool showMode = false;   // print the page mode the stream left
  bool rawCp437 = false;   // bytes as the save command writes them
};

void Usage(FILE* out) {
  std::fputs(
      "usage: korvan-vdt [options] FILE...\n"
      "Decodes each videotex capture as a Minitel session would and prints its page:\n"
      "rows 1 to 24, trailing blanks removed, in UTF-8.\n"
      "  -s, --status-row  also print the status row (row 0) first\n"
      "  -m, --mode        print the final page mode (page or scroll) after the page\n"
      "  -r, --raw         write code page 437 bytes with CR LF line ends, as saved pages\n"
      "  -h, --help        show this help\n",
      out);
}

bool ReadFile(const char* path, std::string& bytes) {
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  bytes.clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.append(buffer, n);
  const bool ok = !std::ferror(f);
  const int error = errno;
  std::fclose(f);
  errno = error;
  return ok;
}

std::string RenderPage(std::string_view stream, const Options& options) {
  static PageBuffer page;
  static DrcsStore drcs;
  InitPageBuffer(&page);
  InitDrcsBuffer(&drcs);
  VideotexTerminal t;
  InitTerminal(t, &page, &drcs);  // a session starts with DRCS emulation on
  for (uint8_t b : kOpeningSequence) FeedByte(t, b);
  for (char c : stream) FeedByte(t, static_cast<uint8_t>(c));

  const char* lineEnd = options.rawCp437 ? "\r\n" : "\n";
  std::string out;
  for (uint8_t row = options.statusRow ? 0 : 1; row < kPageRows; ++row) {
    const ShortString line = PageLineText(t, row);
    out += options.rawCp437 ? line.str() : pc::Cp437ToUtf8(line.view());
    out += lineEnd;
  }
  if (options.showMode) {
    out += t.pageMode ? "mode: page" : "mode: scroll";
    out += lineEnd;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<const char*> files;
  bool optionsDone = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-") {
      files.push_back(argv[i]);
    } else if (arg == "--") {
      optionsDone = true;
    } else if (arg == "-s" || arg == "--status-row") {
      options.statusRow = true;
    } else if (arg == "-m" || arg == "--mode") {
      options.showMode = true;
    } else if (arg == "-r" || arg == "--raw") {
      options.rawCp437 = true;
    } else if (arg == "-h" || arg == "--help") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "korvan-vdt: unknown option %s\n", argv[i]);
      Usage(stderr);
      return 2;
    }
  }
  if (files.empty()) {
    Usage(stderr);
    return 2;
  }

  int status = 0;
  std::string bytes;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!ReadFile(files[i], bytes)) {
      std::fprintf(stderr, "korvan-vdt: cannot read %s: %s\n", files[i], std::strerror(errno));
      status = 1;
      continue;
    }
    if (files.size() > 1) std::printf("%s==> %s <==%s", i ? "\n" : "", files[i],
                                      options.rawCp437 ? "\r\n" : "\n");
    const std::string page = RenderPage(bytes, options);
    std::fwrite(page.data(), 1, page.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? status : 1;
}
