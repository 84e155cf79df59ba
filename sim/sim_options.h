// minitel-sim's command line: the Minitel it stands for and how it is shown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/local_minitel.h"

namespace sim {

struct SimOptions {
  uint32_t speed = 1200;                           // --speed: the socket's speed at power-on
  MinitelModel model = MinitelModel::Minitel1B;    // --model
  std::string serviceName = "demo";                // --service: what the modem reaches
  std::string capturePath;                         // --capture FILE
  bool verbose = false;                            // --verbose
  bool screen = false;                             // --screen
  bool startOffline = false;                       // --start-offline
  bool ascii = false;                              // --ascii
  bool grey = false;                               // --grey
  bool noModem = false;                            // --no-modem: no line, no service
};

enum class SimCommand : uint8_t {
  Run,      // the options are in SimOptions
  Help,     // --help: the help on standard output
  Version,  // --version
  Usage,    // not understood: `error` names the fault, status 2
  Refused,  // understood but impossible: `error` says why, status 2
};

// getopt_long reads argv as the program always has (its own messages for an
// unknown option included); nothing is printed here otherwise.
SimCommand ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);
void PrintSimHelp(std::FILE* out);

}  // namespace sim
