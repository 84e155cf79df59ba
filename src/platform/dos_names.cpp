// CP437 <-> UTF-8 for file names.
#include "platform/dos_names.h"

#include "platform/cp437.h"

namespace pc {

std::string DosNameToHost(std::string_view cp437) { return Cp437ToUtf8(cp437, false); }

std::string HostNameToDos(std::string_view host) {
  std::string out;
  out.reserve(host.size());
  size_t i = 0;
  while (i < host.size()) {
    const auto b = static_cast<unsigned char>(host[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // One UTF-8 sequence: its length from the lead byte, then continuations.
    const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    char32_t c = length == 4 ? b & 0x07 : length == 3 ? b & 0x0F : b & 0x1F;
    bool valid = length > 1 && i + length <= host.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(host[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    const int byte = valid ? Cp437FromUnicode(c) : -1;
    if (byte >= 0x80) {
      out += static_cast<char>(byte);
      i += length;
    } else {
      out += static_cast<char>(b);  // not a character CP437 has: kept as it came
      ++i;
    }
  }
  return out;
}

}  // namespace pc
