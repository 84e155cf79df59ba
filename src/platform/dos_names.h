// File names across the DOS boundary: the program's names are CP437 bytes,
// the host's are UTF-8, so "r\x82sultat.txt" is the host's "résultat.txt".
#pragma once

#include <string>
#include <string_view>

namespace pc {

// ASCII stays as it is; every other CP437 byte becomes its character in UTF-8.
std::string DosNameToHost(std::string_view cp437);
// UTF-8 characters that CP437 has become their byte; ASCII stays; a byte that
// is not UTF-8 is kept as it is (the name still reaches the same file when it
// goes back through DosNameToHost only if it was CP437 already).
std::string HostNameToDos(std::string_view host);

}  // namespace pc
