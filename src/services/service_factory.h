// The service a setting or a directory entry names (see service_choice.h).
#pragma once

#include <memory>
#include <string>

#include "services/service.h"
#include "services/service_directory.h"

namespace pc {
class Machine;
}

namespace services {

// The service of an entry (its address, with its link's settings).
std::unique_ptr<Service> MakeService(const ServiceEntry& entry, pc::Machine& machine);
// The service a setting names: an address, or a name in the directory found
// from this process's environment. Null with a message when it names none,
// and for the directory's own word (a choice made on the directory page).
std::unique_ptr<Service> MakeService(const std::string& setting, pc::Machine& machine, std::string& error);

}  // namespace services
