// The start-up check of a file to be written later.
#include "platform/writable_place.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pc {

bool CheckWritablePlace(const std::string& setting, const std::string& path, std::string& error) {
  const std::string head = setting + ": ";
  if (path.empty()) return error = head + "no file named", false;
  struct stat st{};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return error = head + path + " is a directory, not a file", false;
    if (access(path.c_str(), W_OK) != 0)
      return error = head + path + " cannot be written: " + std::strerror(errno), false;
    return true;
  }
  if (errno != ENOENT) return error = head + path + ": " + std::strerror(errno), false;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return error = head + "the directory " + folder + " of " + path + " does not exist", false;
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return error = head + "the directory " + folder + " of " + path + " cannot be written in: " + std::strerror(errno),
           false;
  return true;
}

}  // namespace pc
