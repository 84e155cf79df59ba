// The opening handshake of a WebSocket client (RFC 6455, section 4): the
// request with a fresh key, and the server's answer judged.
#pragma once

#include <cstddef>
#include <string>

namespace services::websocket {

// "101 Switching Protocols": the only status that opens a WebSocket.
constexpr int kSwitchingProtocols = 101;
// An answer longer than this comes from no WebSocket server.
constexpr size_t kMaxAnswerBytes = 16 * 1024;

// Sixteen random bytes in base64, as the request's Sec-WebSocket-Key.
std::string NewKey();
// The request for `path` on the server named by `hostHeader`, asking for the
// subprotocol `protocol` when it is not empty.
std::string Request(const std::string& hostHeader, const std::string& path, const std::string& key,
                    const std::string& protocol = "");
// The answer is whole once it holds its empty line.
bool AnswerComplete(const std::string& answer);
// True when the whole answer opens the WebSocket asked with `key` and the
// subprotocol `protocol` (none when it is empty); otherwise why not.
bool Accepted(const std::string& answer, const std::string& key, const std::string& protocol, std::string& why);

}  // namespace services::websocket
