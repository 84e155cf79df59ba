// A WebSocket server of the test's own making, on a thread of the test: it
// answers the opening handshake (in the clear, or through TLS with the
// certificate in fixtures/), then plays what the test asks byte for byte, so
// that a test can send what no well-behaved server library would.
#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "services/loopback_server.h"

namespace services::test {

inline const std::string kFixtures = std::string(KORVAN_SOURCE_DIR) + "/tests/services/fixtures/";

// The server's end of one connection, in the clear or through TLS.
class PeerLink {
 public:
  PeerLink(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}

  // All of `bytes`; false once the client has gone.
  bool Write(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
      const long n = ssl_ ? SSL_write(ssl_, bytes.data() + at, static_cast<int>(bytes.size() - at))
                          : send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }
  // Every byte in a write (a TLS record) of its own, `gap` apart: the client
  // reads them one at a time.
  bool WriteEach(const std::string& bytes, std::chrono::milliseconds gap) {
    const int one = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    for (char c : bytes) {
      if (!Write(std::string(1, c))) return false;
      std::this_thread::sleep_for(gap);
    }
    return true;
  }
  // In the clear: as much of `bytes` as the socket takes within `patience`;
  // false when the client stopped taking them.
  bool WriteWithin(const std::string& bytes, std::chrono::milliseconds patience) {
    for (size_t at = 0; at < bytes.size();) {
      pollfd p{fd_, POLLOUT, 0};
      if (poll(&p, 1, static_cast<int>(patience.count())) <= 0) return false;
      const ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return true;
  }
  // One byte, or -1 when the client has gone (or said nothing for 10 s).
  int ReadByte() {
    pollfd p{fd_, POLLIN, 0};
    if ((!ssl_ || SSL_pending(ssl_) == 0) && poll(&p, 1, 10000) <= 0) return -1;
    unsigned char c;
    const long n = ssl_ ? SSL_read(ssl_, &c, 1) : read(fd_, &c, 1);
    return n == 1 ? c : -1;
  }
  // What comes until the client closes.
  std::string ReadAll() {
    std::string got;
    for (int c; (c = ReadByte()) >= 0;) got += static_cast<char>(c);
    return got;
  }
  int fd() const { return fd_; }

 private:
  int fd_;
  SSL* ssl_;
};

// A frame as the client sent it: its opcode and its payload unmasked.
struct ClientFrame {
  uint8_t opcode = 0;
  std::string payload;
};

// The client's next frame; false once it has gone.
inline bool ReadClientFrame(PeerLink& link, ClientFrame& frame) {
  const int first = link.ReadByte();
  const int second = link.ReadByte();
  if (first < 0 || second < 0) return false;
  uint64_t length = static_cast<uint64_t>(second & 0x7F);
  const int more = length == 126 ? 2 : length == 127 ? 8 : 0;
  if (more) length = 0;
  for (int i = 0; i < more; ++i) {
    const int c = link.ReadByte();
    if (c < 0) return false;
    length = length << 8 | static_cast<uint64_t>(c);
  }
  uint8_t mask[4] = {};
  if (second & 0x80)
    for (uint8_t& m : mask) {
      const int c = link.ReadByte();
      if (c < 0) return false;
      m = static_cast<uint8_t>(c);
    }
  frame.opcode = static_cast<uint8_t>(first & 0x0F);
  frame.payload.clear();
  for (uint64_t i = 0; i < length; ++i) {
    const int c = link.ReadByte();
    if (c < 0) return false;
    frame.payload += static_cast<char>(c ^ mask[i % 4]);
  }
  return true;
}

// A frame as a server sends it (never masked): the first byte (FIN, RSV and
// opcode) and the payload, its length in the shortest form.
inline std::string Frame(uint8_t first, const std::string& payload) {
  std::string f(1, static_cast<char>(first));
  const size_t n = payload.size();
  if (n < 126) {
    f += static_cast<char>(n);
  } else if (n <= 0xFFFF) {
    f += '\x7e';
    f += static_cast<char>(n >> 8);
    f += static_cast<char>(n & 0xFF);
  } else {
    f += '\x7f';
    for (int shift = 56; shift >= 0; shift -= 8) f += static_cast<char>((uint64_t{n} >> shift) & 0xFF);
  }
  return f + payload;
}

class WebSocketPeer {
 public:
  using Scene = std::function<void(PeerLink&)>;
  struct Options {
    bool tls = false;
    int family = AF_INET;
    std::string protocol;  // the subprotocol the answer names, if any
  };

  explicit WebSocketPeer(Scene scene) : WebSocketPeer(Options{}, std::move(scene)) {}
  WebSocketPeer(Options options, Scene scene)
      : options_(options),
        server_(std::make_unique<LoopbackServer>(
            [this, scene](int fd) { Serve(fd, scene); }, 0, options.family)) {}

  std::string Url(const std::string& path) const {
    const std::string host = options_.family == AF_INET6 ? "[::1]" : "127.0.0.1";
    return (options_.tls ? "wss://" : "ws://") + host + ":" + std::to_string(server_->port) + path;
  }
  bool Listening() const { return server_->port != 0; }
  // The client's opening request; read it once the scene has ended.
  const std::string& request() const { return request_; }
  // Waits for the scene to end (the client has to end it if it waits on it).
  void Join() { server_.reset(); }

 private:
  void Serve(int fd, const Scene& scene) {
    SSL_CTX* context = nullptr;
    SSL* ssl = nullptr;
    if (options_.tls) {
      context = SSL_CTX_new(TLS_server_method());
      SSL_CTX_use_certificate_file(context, (kFixtures + "localhost.pem").c_str(), SSL_FILETYPE_PEM);
      SSL_CTX_use_PrivateKey_file(context, (kFixtures + "localhost.key").c_str(), SSL_FILETYPE_PEM);
      ssl = SSL_new(context);
      SSL_set_fd(ssl, fd);
      if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        SSL_CTX_free(context);
        return;
      }
    }
    PeerLink link(fd, ssl);
    if (Handshake(link)) scene(link);
    if (ssl) SSL_free(ssl);
    if (context) SSL_CTX_free(context);
  }

  bool Handshake(PeerLink& link) {
    while (request_.find("\r\n\r\n") == std::string::npos) {
      const int c = link.ReadByte();
      if (c < 0) return false;
      request_ += static_cast<char>(c);
    }
    const std::string name = "Sec-WebSocket-Key: ";
    const size_t at = request_.find(name);
    if (at == std::string::npos) return false;
    const std::string key =
        request_.substr(at + name.size(), request_.find("\r\n", at) - at - name.size()) +
        "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    char accept[64];
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(accept), digest, sizeof digest);
    const std::string protocol =
        options_.protocol.empty() ? "" : "Sec-WebSocket-Protocol: " + options_.protocol + "\r\n";
    return link.Write(std::string("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                  "Connection: Upgrade\r\nSec-WebSocket-Accept: ") +
                      accept + "\r\n" + protocol + "\r\n");
  }

  Options options_;
  std::string request_;
  std::unique_ptr<LoopbackServer> server_;
};

// The client trusts the fixture's certificate (OpenSSL reads SSL_CERT_FILE
// each time a TLS context takes the default paths).
class TrustFixtureCertificate {
 public:
  TrustFixtureCertificate() { setenv("SSL_CERT_FILE", (kFixtures + "localhost.pem").c_str(), 1); }
  ~TrustFixtureCertificate() { unsetenv("SSL_CERT_FILE"); }
};

}  // namespace services::test
