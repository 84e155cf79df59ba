// The network module loaded once, on first use, and kept for the program's
// life (its services may outlive any one session).
#include "services/network_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

namespace services {
namespace {

// Stands for a network service when the module is missing: every session
// fails at once, saying why.
class UnavailableService : public Service {
 public:
  explicit UnavailableService(std::string reason) : reason_(std::move(reason)) {}
  void Connect() override {
    gone_ = true;
    Ready();
  }
  void Disconnect() override {}
  bool Established() const override { return false; }
  void Send(uint8_t) override {}
  Take Receive(uint8_t&) override { return gone_ ? Take::Gone : Take::None; }
  const std::string& GoneReason() const override { return reason_; }

 private:
  std::string reason_;
  bool gone_ = false;
};

// The directories the dynamic linker would search for the program's own
// libraries: its run path ($ORIGIN expanded), LD_LIBRARY_PATH, the system's.
// Asked of the program itself, since dlopen would use the run path of
// whoever calls it (a sanitizer's interceptor, say).
std::vector<std::string> LibraryDirectories() {
  std::vector<std::string> directories;
  void* program = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
  Dl_serinfo size;
  if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return directories;
  std::vector<std::max_align_t> buffer(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
  *info = size;
  if (dlinfo(program, RTLD_DI_SERINFO, info) != 0) return directories;
  for (unsigned i = 0; i < info->dls_cnt; ++i) directories.emplace_back(info->dls_serpath[i].dls_name);
  return directories;
}

const NetworkModule* Load(std::string& error) {
  const std::vector<std::string> directories = LibraryDirectories();
  std::string path;
  for (const std::string& directory : directories) {
    if (directory.empty() || directory.front() != '/') continue;  // never from wherever the user stands
    const std::string candidate = directory + (directory.back() == '/' ? "" : "/") + kNetworkModuleFile;
    if (access(candidate.c_str(), F_OK) == 0) {
      path = candidate;
      break;
    }
  }
  if (path.empty()) {
    error = std::string(kNetworkModuleFile) + " is in none of";
    for (const std::string& directory : directories) error += " " + directory;
    return nullptr;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : path;
    return nullptr;
  }
  const auto* module = static_cast<const NetworkModule*>(dlsym(handle, kNetworkModuleSymbol));
  if (!module) {
    error = path + ": not a network module";
    return nullptr;
  }
  if (module->revision != kNetworkModuleRevision || module->addressSize != sizeof(ServiceAddress) ||
      module->loopSize != sizeof(EventLoop) || module->linkSize != sizeof(LinkOptions)) {
    error = path + ": from another build of the programs";
    return nullptr;
  }
  return module;
}

}  // namespace

std::unique_ptr<Service> MakeNetworkService(const ServiceAddress& address, const LinkOptions& link,
                                           pc::Machine& machine) {
  static std::string error;
  static const NetworkModule* const module = Load(error);
  if (!module)
    return std::make_unique<UnavailableService>(address.Name() + ": the network services cannot be loaded (" +
                                                error + ")");
  return std::unique_ptr<Service>(module->make(address, link, MachineEventLoop(machine).release()));
}

}  // namespace services
