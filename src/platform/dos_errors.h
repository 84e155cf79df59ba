// DOS error codes as the program's callers see them, mapped from errno.
#pragma once

#include <cstdint>

namespace pc {

namespace dos_error {
constexpr uint16_t kNone = 0;
constexpr uint16_t kInvalidFunction = 1;
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kPathNotFound = 3;
constexpr uint16_t kTooManyOpenFiles = 4;
constexpr uint16_t kAccessDenied = 5;
constexpr uint16_t kInvalidHandle = 6;
constexpr uint16_t kNotEnoughMemory = 8;
constexpr uint16_t kBadFormat = 11;
constexpr uint16_t kInvalidAccess = 12;
constexpr uint16_t kNotSameDevice = 17;
constexpr uint16_t kWriteFault = 29;
constexpr uint16_t kReadFault = 30;
constexpr uint16_t kFileExists = 80;
constexpr uint16_t kDiskWriteError = 101;  // the run-time's "disk full" on a short write
}  // namespace dos_error

// The DOS code for an errno of a failed host call.
uint16_t DosErrorFromErrno(int error, bool writing = false);

}  // namespace pc
