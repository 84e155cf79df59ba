// The directory of services: a text file, one service a line
// ("NAME ADDRESS [KEY=VALUE ...]", '#' starts a comment), where it is looked
// for, and the entries it gives the modem.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/link_options.h"
#include "services/service_address.h"

namespace services {

// Who shows what is typed: the service echoing it (the Minitel's local echo
// cut) or the Minitel itself.
enum class EchoBy : uint8_t { Service, Minitel };
// Connexion/Fin while connected: hang up, or pass it to the service as a key.
enum class CnxFinDoes : uint8_t { Hangup, Service };

struct ServiceEntry {
  std::string name;         // as the file spells it; empty for an address given directly
  std::string addressText;  // as the file (or the setting) gives it
  ServiceAddress address;
  EchoBy echo = EchoBy::Service;
  CnxFinDoes cnxfin = CnxFinDoes::Hangup;
  LinkOptions link;
  int line = 0;  // in the services file, 0 when not from one
};

struct ServiceDirectory {
  std::string file;  // where it was read
  std::vector<ServiceEntry> entries;  // in the file's order
  // The entry of that name, without regard to case; null when none.
  const ServiceEntry* Find(std::string_view name) const;
  // What is typed on the directory page: a line's number (from 1) or a
  // name; null when it chooses none.
  const ServiceEntry* Choose(std::string_view typed) const;
};

// The word that stands for the directory itself, never a service's name.
inline constexpr char kDirectoryWord[] = "directory";

enum class DirectoryError : uint8_t {
  None,
  NoFile,      // no services file where it is looked for
  Unreadable,  // found, but it cannot be read
  BadLine,     // a line that is not a service ("FILE:LINE: why")
};

// Where the services file is looked for: $KORVAN_SERVICES alone when set,
// else $XDG_CONFIG_HOME/korvan/services (~/.config/korvan/services when
// XDG_CONFIG_HOME is unset or relative), else the system's file.
struct ServicesPlaces {
  std::string servicesVariable;  // KORVAN_SERVICES
  std::string xdgConfigHome;     // XDG_CONFIG_HOME
  std::string home;              // HOME
  std::string systemFile = "/etc/korvan/services";
  // The places this process's environment gives.
  static ServicesPlaces FromEnvironment();
  // The files in the order they are tried.
  std::vector<std::string> Files() const;
};

// True for a name a service may have: letters, digits, '-' and '_', not all
// digits (a number chooses by position) and not the directory's own word.
bool IsServiceName(std::string_view text);

// Reads the text of a services file named `file` (for messages) into `out`.
// On a bad line, `message` is "FILE:LINE: why".
DirectoryError ReadServiceDirectory(std::string_view text, const std::string& file, ServiceDirectory& out,
                                    std::string& message);
// Finds the first services file of `places` and reads it.
DirectoryError LoadServiceDirectory(const ServicesPlaces& places, ServiceDirectory& out, std::string& message);

}  // namespace services
