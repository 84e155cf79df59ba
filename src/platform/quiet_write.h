// write() to a pipe or device whose reader may have gone: EPIPE comes back as
// an error instead of a SIGPIPE that would end the program.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace pc {

// As write(); EINTR retried. errno is EPIPE when the reader has gone.
ssize_t WriteWithoutSigpipe(int fd, const void* data, size_t size);

}  // namespace pc
