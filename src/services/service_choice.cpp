// A setting told apart as an address, a name or the directory.
#include "services/service_choice.h"

#include <strings.h>

namespace services {
namespace {

// An address always holds a ':' ("tcp:", "ws://"), but for the demo's word.
bool LooksLikeAddress(const std::string& setting) {
  return setting.empty() || setting == "demo" || setting.find(':') != std::string::npos;
}

}  // namespace

bool ChooseService(const std::string& setting, const std::string& settingName, const ServicesPlaces& places,
                   ServiceChoice& choice, std::string& error) {
  ServiceChoice c;
  if (LooksLikeAddress(setting)) {
    c.kind = ServiceChoice::Kind::Address;
    c.service.addressText = setting;
    if (!ReadServiceAddress(setting, c.service.address, error)) return error = settingName + ": " + error, false;
    choice = std::move(c);
    return true;
  }
  const bool wholeDirectory = strcasecmp(setting.c_str(), kDirectoryWord) == 0;
  if (!wholeDirectory && !IsServiceName(setting)) {
    error = settingName + ": '" + setting +
            "' names no service (a name from the services file, directory, demo, tcp:HOST:PORT, "
            "ws://HOST:PORT/PATH or wss://HOST:PORT/PATH)";
    return false;
  }
  const DirectoryError read = LoadServiceDirectory(places, c.directory, error);
  if (read != DirectoryError::None) {
    // A missing file is the setting's fault; a bad line names its own place.
    if (read == DirectoryError::NoFile && places.servicesVariable.empty()) error = settingName + ": " + error;
    return false;
  }
  if (wholeDirectory) {
    c.kind = ServiceChoice::Kind::Directory;
  } else {
    const ServiceEntry* entry = c.directory.Find(setting);
    if (!entry) {
      error = settingName + ": no service named '" + setting + "' in " + c.directory.file;
      return false;
    }
    c.kind = ServiceChoice::Kind::Named;
    c.service = *entry;
  }
  choice = std::move(c);
  return true;
}

bool ChooseServiceSetting(const std::string& setting, ServiceChoice& choice, std::string& error) {
  return ChooseService(setting, "KORVAN_SERVICE", ServicesPlaces::FromEnvironment(), choice, error);
}

}  // namespace services
