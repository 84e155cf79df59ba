// The server's frames judged as they pass: each broken rule by its name,
// wherever the reads cut the stream, and the frames before it let through.
#include "services/websocket_frame_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/websocket_peer.h"

namespace services::websocket {
namespace {

using test::Frame;

const std::string kGood = Frame(0x82, "ok");  // a binary frame that keeps the rules

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

struct Case {
  const char* name;
  std::string stream;   // after kGood
  const char* why;      // empty: every rule kept
  size_t brokenAt = 0;  // where the broken frame begins in `stream`
};

const Case kCases[] = {
    {"two frames", Frame(0x81, "texte") + Frame(0x82, std::string(300, 'x')), ""},
    {"fragments", Frame(0x02, "a") + Frame(0x89, "ping") + Frame(0x00, "b") + Frame(0x80, "c"), ""},
    {"empty close", Frame(0x88, ""), ""},
    {"close 1000", Frame(0x88, Bytes({0x03, 0xE8}) + "bye"), ""},
    {"close 1012", Frame(0x88, Bytes({0x03, 0xF4})), ""},
    {"close 4999", Frame(0x88, Bytes({0x13, 0x87})), ""},
    {"RSV1", Frame(0xC2, "x"), "set the reserved bits RSV1 (no extension was agreed)"},
    {"RSV2 and RSV3", Frame(0xB2, "x"), "set the reserved bits RSV2, RSV3"},
    {"opcode 3", Frame(0x83, ""), "sent a frame of unknown opcode 3"},
    {"opcode 11", Frame(0x8B, ""), "sent a frame of unknown opcode 11"},
    {"masked", Bytes({0x82, 0x81, 1, 2, 3, 4, 'a' ^ 1}), "sent a masked frame (a server never masks)"},
    {"ping of 126 bytes", Frame(0x89, std::string(126, 'p')), "sent a control frame of 126 bytes (125 at most)"},
    {"fragmented ping", Frame(0x09, "p"), "sent a fragmented control frame"},
    {"2^62 bytes", Bytes({0x82, 0x7F, 0x40, 0, 0, 0, 0, 0, 0, 0}),
     "sent a frame of 4611686018427387904 bytes (16777216 at most)"},
    {"top bit", Bytes({0x82, 0x7F, 0x80, 0, 0, 0, 0, 0, 0, 1}), "sent a frame length with its top bit set"},
    {"16-bit length of 5", Bytes({0x82, 0x7E, 0, 5}) + "abcde", "sent a frame length in a longer form than it needs"},
    {"64-bit length of 300", Bytes({0x82, 0x7F, 0, 0, 0, 0, 0, 0, 1, 44}) + std::string(300, 'x'),
     "sent a frame length in a longer form"},
    {"continuation alone", Frame(0x80, "x"), "sent a continuation frame with no message to continue"},
    {"message inside a message", Frame(0x01, "a") + Frame(0x82, "b"), "began a new message before the last one ended",
     3},
    {"one-byte close", Frame(0x88, Bytes({0x03})), "sent a close frame with a one-byte payload (a code takes two)"},
    {"close 1005", Frame(0x88, Bytes({0x03, 0xED})), "closed with code 1005, which no peer may send"},
    {"close 999", Frame(0x88, Bytes({0x03, 0xE7})), "closed with code 999, which no peer may send"},
    {"close 1006", Frame(0x88, Bytes({0x03, 0xEE})), "closed with code 1006"},
    {"close 2000", Frame(0x88, Bytes({0x07, 0xD0})), "closed with code 2000"},
    {"close 5000", Frame(0x88, Bytes({0x13, 0x88})), "closed with code 5000"},
};

TEST(FrameCheck, EachBrokenRuleByItsName) {
  for (const Case& c : kCases) {
    std::string stream = kGood + c.stream;
    // In one read, and a byte at a time: the same verdict.
    for (size_t step : {stream.size(), size_t{1}}) {
      FrameCheck check;
      size_t passed = 0;
      bool stopped = false;
      for (size_t at = 0; at < stream.size() && !stopped; at += step) {
        const size_t n = std::min(step, stream.size() - at);
        const size_t good = check.Feed(reinterpret_cast<uint8_t*>(stream.data() + at), n);
        passed += good;
        stopped = good < n;
      }
      EXPECT_EQ(check.why().rfind(c.why, 0), 0u) << c.name << ", step " << step << ": " << check.why();
      EXPECT_EQ(check.broken(), *c.why != 0) << c.name;
      if (!*c.why) {
        EXPECT_EQ(passed, stream.size()) << c.name;
      } else if (step > 1) {
        // In one read, everything before the broken frame goes through.
        EXPECT_EQ(passed, kGood.size() + c.brokenAt) << c.name;
      } else {
        // A byte at a time, the broken frame's first bytes went before its
        // verdict, never the byte that decided it.
        EXPECT_GE(passed, kGood.size() + c.brokenAt) << c.name;
        EXPECT_LT(passed, stream.size()) << c.name;
      }
    }
  }
}

TEST(FrameCheck, TextFramesPassAsBinaryAndAreRemembered) {
  // 0x80-0xFF in a text frame: a videotex page, no UTF-8.
  const std::string page = "\x0c\x1b\x41\xe9\xff";
  const std::string stream = Frame(0x81, page) + Frame(0x89, "p") + Frame(0x02, "a") + Frame(0x80, "b") +
                             Frame(0x01, "c") + Frame(0x80, "d");
  // Whole, and a byte at a time: the header's first byte is rewritten alone.
  for (size_t step : {stream.size(), size_t{1}}) {
    std::string bytes = stream;
    FrameCheck check;
    std::vector<bool> text;  // after each frame's first byte
    size_t frameAt = 0;
    for (size_t at = 0; at < bytes.size(); at += step) {
      EXPECT_EQ(check.Feed(reinterpret_cast<uint8_t*>(bytes.data() + at), std::min(step, bytes.size() - at)),
                std::min(step, bytes.size() - at));
      if (step == 1 && at == frameAt) {
        text.push_back(check.lastMessageText());
        frameAt += 2 + static_cast<uint8_t>(bytes[at + 1]);
      }
    }
    EXPECT_FALSE(check.broken()) << check.why();
    EXPECT_EQ(bytes, Frame(0x82, page) + Frame(0x89, "p") + Frame(0x02, "a") + Frame(0x80, "b") + Frame(0x02, "c") +
                         Frame(0x80, "d"))
        << "step " << step;
    EXPECT_TRUE(check.lastMessageText());
    if (step == 1) {
      // A ping and a continuation leave the message's kind as it was.
      EXPECT_EQ(text, (std::vector<bool>{true, true, false, false, true, true}));
    }
  }
}

TEST(FrameCheck, AWholeCloseFrameIsSeen) {
  FrameCheck check;
  std::string stream = kGood + Frame(0x88, Bytes({0x03, 0xE8}));
  check.Feed(reinterpret_cast<uint8_t*>(stream.data()), stream.size() - 1);
  EXPECT_FALSE(check.closeSeen());
  check.Feed(reinterpret_cast<uint8_t*>(stream.data()) + stream.size() - 1, 1);
  EXPECT_TRUE(check.closeSeen());
  EXPECT_FALSE(check.broken());
}

}  // namespace
}  // namespace services::websocket
