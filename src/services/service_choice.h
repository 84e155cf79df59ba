// What a service setting (KORVAN_SERVICE, a --service option) chooses: an
// address as it stands ("demo", "tcp:HOST:PORT", "ws://...", "wss://..."),
// a service of the directory by its name, or the directory itself.
#pragma once

#include <cstdint>
#include <string>

#include "services/service_directory.h"

namespace services {

struct ServiceChoice {
  enum class Kind : uint8_t { Address, Named, Directory };
  Kind kind = Kind::Address;
  // Address: the address with the default settings; Named: the directory's
  // entry. Empty for Directory.
  ServiceEntry service;
  // Named and Directory: the directory the choice was made in.
  ServiceDirectory directory;
};

// Reads `setting`; the directory is looked for (in `places`) only when the
// setting is a name or the directory's word. False with a message: a bad
// address or an unknown name is named after `settingName`
// ("KORVAN_SERVICE: 'tcp:h': a port number is missing"); a directory that
// cannot be read says where ("FILE:LINE: why").
bool ChooseService(const std::string& setting, const std::string& settingName, const ServicesPlaces& places,
                   ServiceChoice& choice, std::string& error);
// KORVAN_SERVICE's value, the directory looked for where this process's
// environment says.
bool ChooseServiceSetting(const std::string& setting, ServiceChoice& choice, std::string& error);

}  // namespace services
