// A stream cut into the pages a Minitel showed one after another: a page ends
// where the next one begins (a form feed, CSI 2 J) and where the stream ends.
// A page is what a person saw: a clear after nothing visible (spaces on
// black, protocol bytes) begins no page of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "videotex/page_model.h"

namespace korvan {

// Where the pages of a series go.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // The stream's bytes in order, each run belonging to the page still open.
  virtual bool Bytes(const uint8_t* data, size_t count) {
    (void)data;
    (void)count;
    return true;
  }
  // The page just ended, as `t` shows it. false when it could not be kept.
  virtual bool PageEnded(const VideotexTerminal& t) = 0;
};

// How many bytes at the start of a stream are a file header, not videotex:
// some page files begin with their length as four bytes, high byte first,
// of which the first two are 0 (the Minitel would draw the low ones).
size_t FileHeaderLength(const uint8_t* data, size_t count);

// A page whose look nothing changed before the next clear (protocol bytes
// ahead of the first page, a clear after a clear, invisible spaces) was
// never seen and is no page of its own: its bytes go with the next page.
// The last page counts when anything came after its clear, so a stream that
// ends by clearing the screen ends on a blank page; a stream that showed
// nothing gives one blank page. A file header is kept with the first page's
// bytes, never decoded.
class PageSeries {
 public:
  // A terminal after a session's opening sequence; `drcs` false decodes as a
  // Minitel without downloadable characters.
  PageSeries(PageSink& sink, bool drcs);
  PageSeries(const PageSeries&) = delete;
  PageSeries& operator=(const PageSeries&) = delete;

  // Decodes the bytes, ending pages as they are cut; false once the sink failed.
  bool Feed(const uint8_t* data, size_t count);
  // The stream has ended: its last page. false when the sink failed.
  bool Finish();

  int pages() const { return pages_; }

 private:
  bool SeenSinceClear() const;
  bool EndPage();
  void Decode(uint8_t byte);
  // Hands the first `count` bytes held to the sink.
  bool PassBytes(size_t count);

  PageSink& sink_;
  PageBuffer page_;
  DrcsStore drcs_;
  VideotexTerminal terminal_;
  PageBuffer cleared_;          // the page as its clear left it
  uint64_t bytesInPage_ = 0;    // bytes since the page began
  std::string out_;             // bytes decoded, not yet handed to the sink
  size_t sequenceLength_ = 0;   // the last of them, of a sequence still open
  int pages_ = 0;
  bool failed_ = false;
  bool started_ = false;        // the stream's first bytes have come
};

}  // namespace korvan
