// zumak [--line ...] FILE: runs one ZUMAK script without the full screen, for
// cron jobs and shell scripts. PRINT lines and error reports go to standard
// output. Exit status: 0 the script ended, 1 it stopped on an error, 2 the
// file could not be opened, 3 the line or the Minitel could not be set up,
// 4 standard output could not be written.
#include <clocale>
#include <cstdio>
#include <string>

#include "common/usage_fault.h"
#include "korvan_version.h"
#include "zumak_cli/zumak_options.h"
#include "zumak_cli/zumak_run.h"

int main(int argc, char** argv) {
  // Standard output follows the host's encoding, which the locale names.
  std::setlocale(LC_CTYPE, "");
  zumak::ZumakOptions options;
  std::string error;
  if (!zumak::ParseZumakOptions(argc, argv, options, error)) {
    return SayUsageFault("zumak", error);
  }
  if (options.help) {
    zumak::PrintZumakHelp(stdout);
    return 0;
  }
  if (options.version) {
    std::printf("zumak %s\n", kKorvanVersion);
    return 0;
  }
  return zumak::RunZumak(options);
}
