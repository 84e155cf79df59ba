// The services file read line by line; each KEY=VALUE carried out through
// the key table.
#include "services/service_directory.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace services {
namespace {

constexpr uint32_t kMostPingSeconds = 3600;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A line's words: split at blanks, up to a word that starts with '#'.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at == line.size() || line[at] == '#') break;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// What a key does to the entry; false with why when its value is not good.
using KeyAction = bool (*)(std::string_view value, ServiceEntry& entry, std::string& why);

struct KeyEntry {
  const char* name;
  KeyAction action;
};

bool Echo(std::string_view value, ServiceEntry& entry, std::string& why) {
  if (SameWord(value, "service")) entry.echo = EchoBy::Service;
  else if (SameWord(value, "minitel")) entry.echo = EchoBy::Minitel;
  else return why = "echo is service or minitel, not " + Quoted(value), false;
  return true;
}

bool CnxFin(std::string_view value, ServiceEntry& entry, std::string& why) {
  if (SameWord(value, "hangup")) entry.cnxfin = CnxFinDoes::Hangup;
  else if (SameWord(value, "service")) entry.cnxfin = CnxFinDoes::Service;
  else return why = "cnxfin is hangup or service, not " + Quoted(value), false;
  return true;
}

// A subprotocol is an HTTP token (RFC 7230, tchar).
bool Protocol(std::string_view value, ServiceEntry& entry, std::string& why) {
  if (entry.address.kind != ServiceAddress::Kind::WebSocket)
    return why = "protocol is for a WebSocket address (ws:// or wss://)", false;
  if (value.empty()) return why = "protocol needs a name", false;
  for (char c : value) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && std::strchr("!#$%&'*+-.^_`|~", c) == nullptr)
      return why = Quoted(value) + " is no subprotocol name (letters, digits and !#$%&'*+-.^_`|~)", false;
  }
  entry.link.protocol = std::string(value);
  return true;
}

bool Ping(std::string_view value, ServiceEntry& entry, std::string& why) {
  if (entry.address.kind != ServiceAddress::Kind::WebSocket)
    return why = "ping is for a WebSocket address (ws:// or wss://)", false;
  uint32_t seconds = 0;
  bool ok = !value.empty() && value.size() <= 5;
  for (char c : value) {
    ok = ok && c >= '0' && c <= '9';
    seconds = seconds * 10 + static_cast<uint32_t>(c - '0');
  }
  if (!ok || seconds > kMostPingSeconds)
    return why = "ping is a number of seconds from 0 to " + std::to_string(kMostPingSeconds) + ", not " +
                 Quoted(value), false;
  entry.link.pingSeconds = seconds;
  return true;
}

constexpr KeyEntry kKeyTable[] = {
    {"echo", Echo},
    {"cnxfin", CnxFin},
    {"protocol", Protocol},
    {"ping", Ping},
};

// One line's words as an entry; false with why.
bool ReadEntry(const std::vector<std::string_view>& words, const ServiceDirectory& directory, ServiceEntry& entry,
               std::string& why) {
  const std::string_view name = words[0];
  if (SameWord(name, kDirectoryWord))
    return why = std::string("'") + kDirectoryWord + "' names the directory itself, not a service", false;
  if (!IsServiceName(name))
    return why = Quoted(name) + " is no service name (letters, digits, '-' and '_', not all digits)", false;
  if (const ServiceEntry* before = directory.Find(name))
    return why = Quoted(name) + " is already the service of line " + std::to_string(before->line), false;
  if (words.size() < 2) return why = Quoted(name) + " has no address", false;
  entry.name = std::string(name);
  entry.addressText = std::string(words[1]);
  if (!ReadServiceAddress(entry.addressText, entry.address, why)) return false;
  std::vector<const KeyEntry*> given;
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const size_t eq = word.find('=');
    if (eq == std::string_view::npos) return why = Quoted(word) + " is no KEY=VALUE setting", false;
    const std::string_view key = word.substr(0, eq);
    const KeyEntry* found = nullptr;
    for (const KeyEntry& k : kKeyTable)
      if (SameWord(key, k.name)) found = &k;
    if (!found) return why = "unknown key " + Quoted(key) + " (echo, cnxfin, protocol or ping)", false;
    for (const KeyEntry* k : given)
      if (k == found) return why = std::string(found->name) + " is given twice", false;
    given.push_back(found);
    if (!found->action(word.substr(eq + 1), entry, why)) return false;
  }
  return true;
}

}  // namespace

const ServiceEntry* ServiceDirectory::Find(std::string_view name) const {
  for (const ServiceEntry& entry : entries)
    if (SameWord(entry.name, name)) return &entry;
  return nullptr;
}

const ServiceEntry* ServiceDirectory::Choose(std::string_view typed) const {
  if (typed.empty() || typed.size() > 4 || typed.find_first_not_of("0123456789") != std::string_view::npos)
    return Find(typed);
  size_t number = 0;
  for (char c : typed) number = number * 10 + static_cast<size_t>(c - '0');
  return number >= 1 && number <= entries.size() ? &entries[number - 1] : nullptr;
}

bool IsServiceName(std::string_view text) {
  bool digitsOnly = true;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!digit && !letter && c != '-' && c != '_') return false;
    digitsOnly = digitsOnly && digit;
  }
  return !text.empty() && !digitsOnly && !SameWord(text, kDirectoryWord);
}

DirectoryError ReadServiceDirectory(std::string_view text, const std::string& file, ServiceDirectory& out,
                                    std::string& message) {
  ServiceDirectory directory;
  directory.file = file;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    ServiceEntry entry;
    entry.line = number;
    std::string why;
    if (!ReadEntry(words, directory, entry, why)) {
      message = file + ":" + std::to_string(number) + ": " + why;
      return DirectoryError::BadLine;
    }
    directory.entries.push_back(std::move(entry));
  }
  out = std::move(directory);
  return DirectoryError::None;
}

ServicesPlaces ServicesPlaces::FromEnvironment() {
  ServicesPlaces places;
  const auto get = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  places.servicesVariable = get("KORVAN_SERVICES");
  places.xdgConfigHome = get("XDG_CONFIG_HOME");
  places.home = get("HOME");
  return places;
}

std::vector<std::string> ServicesPlaces::Files() const {
  if (!servicesVariable.empty()) return {servicesVariable};
  std::vector<std::string> files;
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
  if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/')
    files.push_back(xdgConfigHome + "/korvan/services");
  else if (!home.empty() && home.front() == '/')
    files.push_back(home + "/.config/korvan/services");
  files.push_back(systemFile);
  return files;
}

DirectoryError LoadServiceDirectory(const ServicesPlaces& places, ServiceDirectory& out, std::string& message) {
  const std::vector<std::string> files = places.Files();
  for (const std::string& file : files) {
    struct stat info;
    if (stat(file.c_str(), &info) != 0) {
      if (!places.servicesVariable.empty())
        return message = "KORVAN_SERVICES: " + file + ": " + std::strerror(errno), DirectoryError::NoFile;
      continue;
    }
    // Only a regular file: a FIFO would hold the start for ever.
    if (!S_ISREG(info.st_mode)) return message = file + ": not a regular file", DirectoryError::Unreadable;
    std::ifstream in(file, std::ios::binary);
    if (!in) return message = file + ": " + std::strerror(errno), DirectoryError::Unreadable;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return message = file + ": cannot be read", DirectoryError::Unreadable;
    return ReadServiceDirectory(text, file, out, message);
  }
  message = "no services file (looked for";
  for (const std::string& file : files) message += " " + file;
  message += ")";
  return DirectoryError::NoFile;
}

}  // namespace services
