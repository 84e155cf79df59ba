// The request's key and the check of the server's Sec-WebSocket-Accept.
#include "services/websocket_handshake.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <strings.h>

#include <cstdint>

namespace services::websocket {
namespace {
// What the server appends to the key before hashing it (RFC 6455, 1.3).
constexpr char kAcceptGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

std::string Base64(const uint8_t* data, size_t length) {
  std::string out(4 * ((length + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(length));
  out.resize(static_cast<size_t>(n));
  return out;
}

// The value of a header in the answer, its name without case.
std::string Header(const std::string& answer, const std::string& name) {
  size_t at = answer.find("\r\n");
  while (at != std::string::npos && at + 2 < answer.size()) {
    const size_t end = answer.find("\r\n", at + 2);
    const std::string line = answer.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    const size_t colon = line.find(':');
    if (colon == name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
      size_t v = colon + 1;
      while (v < line.size() && line[v] == ' ') ++v;
      std::string value = line.substr(v);
      while (!value.empty() && value.back() == ' ') value.pop_back();
      return value;
    }
    at = end;
  }
  return "";
}

// "HTTP/1.1 101 Switching Protocols": the status code, or -1.
int StatusCode(const std::string& statusLine) {
  constexpr char kVersion[] = "HTTP/1.1 ";
  constexpr size_t kVersionLength = sizeof kVersion - 1;
  if (statusLine.compare(0, kVersionLength, kVersion) != 0 || statusLine.size() < kVersionLength + 3) return -1;
  int code = 0;
  for (size_t i = kVersionLength; i < kVersionLength + 3; ++i) {
    const char c = statusLine[i];
    if (c < '0' || c > '9') return -1;
    code = code * 10 + (c - '0');
  }
  return statusLine.size() == kVersionLength + 3 || statusLine[kVersionLength + 3] == ' ' ? code : -1;
}
}  // namespace

std::string NewKey() {
  uint8_t nonce[16];
  RAND_bytes(nonce, sizeof nonce);
  return Base64(nonce, sizeof nonce);
}

std::string Request(const std::string& hostHeader, const std::string& path, const std::string& key,
                    const std::string& protocol) {
  return "GET " + (path.empty() ? std::string("/") : path) + " HTTP/1.1\r\nHost: " + hostHeader +
         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
         "\r\nSec-WebSocket-Version: 13\r\n" +
         (protocol.empty() ? std::string() : "Sec-WebSocket-Protocol: " + protocol + "\r\n") + "\r\n";
}

bool AnswerComplete(const std::string& answer) { return answer.find("\r\n\r\n") != std::string::npos; }

bool Accepted(const std::string& answer, const std::string& key, const std::string& protocol, std::string& why) {
  const std::string status = answer.substr(0, answer.find("\r\n"));
  if (StatusCode(status) != kSwitchingProtocols) {
    why = "the service refused the WebSocket (" + status + ")";
    return false;
  }
  const std::string expected = key + kAcceptGuid;
  uint8_t digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const uint8_t*>(expected.data()), expected.size(), digest);
  if (Header(answer, "Sec-WebSocket-Accept") != Base64(digest, sizeof digest)) {
    why = "a wrong WebSocket handshake";
    return false;
  }
  // The server names the one subprotocol it took, and only one asked for.
  const std::string answered = Header(answer, "Sec-WebSocket-Protocol");
  if (answered != protocol) {
    if (protocol.empty())
      why = "the service answered with the subprotocol '" + answered + "', which was not asked for";
    else if (answered.empty())
      why = "the service does not speak the subprotocol '" + protocol + "'";
    else
      why = "the service answered with the subprotocol '" + answered + "', not '" + protocol + "'";
    return false;
  }
  return true;
}

}  // namespace services::websocket
