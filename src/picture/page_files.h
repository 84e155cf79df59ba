// The pages of a series written into a directory, one file each, numbered in
// order: page-0001.txt (or .png, or .vdt for the stream's bytes of that page).
// Each file is written under a new temporary name, never through a link,
// then renamed into place; a page name held by anything but a regular file
// is refused.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "picture/page_series.h"
#include "picture/png_picture.h"

namespace korvan {

enum class PageFileKind : uint8_t { kText, kPng, kVdt };

struct PageFileOptions {
  PageFileKind kind = PageFileKind::kText;
  PictureOptions picture;
  // The text of a page, for kText: the caller's choice of rows and encoding.
  std::function<std::string(const VideotexTerminal&)> text;
};

class PageFiles final : public PageSink {
 public:
  PageFiles(std::string directory, PageFileOptions options);
  ~PageFiles() override;
  PageFiles(const PageFiles&) = delete;
  PageFiles& operator=(const PageFiles&) = delete;

  // Makes the directory when it does not exist, and removes the page files
  // of this kind an earlier run left there (see removed()); false (see
  // error()) when it cannot be made or is no directory, or a file cannot
  // be removed.
  bool Prepare();
  // How many earlier page files Prepare removed.
  int removed() const { return removed_; }

  bool Bytes(const uint8_t* data, size_t count) override;
  bool PageEnded(const VideotexTerminal& t) override;

  // The name of the file the next page goes to.
  std::string NextName() const;
  int written() const { return written_; }
  // What failed, as "cannot write DIR/page-0004.png: No space left on device".
  const std::string& error() const { return error_; }

 private:
  bool Fail(const std::string& what, const std::string& path);
  bool RemoveEarlierPages();
  // A new temporary file in the directory, open for writing; -1 on failure.
  int OpenTemporary();
  // The temporary file closed and renamed to `path`.
  bool Commit(int fd, const std::string& path);
  bool WriteWhole(const std::string& path, const std::string& bytes);

  std::string directory_;
  PageFileOptions options_;
  int slice_ = -1;              // the .vdt file of the page still open
  std::string temporary_;       // the name of the file OpenTemporary made
  std::unique_ptr<PageDots> dots_;
  int written_ = 0;
  int removed_ = 0;
  std::string error_;
};

}  // namespace korvan
