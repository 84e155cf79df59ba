// korvan-vdt: shows videotex page captures (.vdt files, raw streams as sent to
// a Minitel) as the text a person reads on the screen, one page per file, or
// draws them, or sends them to a Minitel on a serial line.
#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "common/usage_fault.h"
#include "korvan_version.h"
#include "picture/page_dots.h"
#include "picture/page_files.h"
#include "picture/page_series.h"
#include "picture/png_picture.h"
#include "platform/cp437.h"
#include "platform/cp437_ascii.h"
#include "vdt_send/send_to_minitel.h"
#include "videotex/decoder.h"
#include "videotex/page_colours.h"
#include "videotex/page_model.h"
#include "videotex/page_text.h"
#include "videotex/terminal_colours.h"

namespace {

using namespace korvan;

struct Options {
  bool statusRow = false;  // also print row 0 before the page
  bool showMode = false;   // print the page mode the stream left
  bool rawCp437 = false;   // bytes as the save command writes them
  bool colour = false;     // the page in colours and mosaics
  bool noDrcs = false;     // a Minitel without downloadable characters
  bool ascii = false;      // plain text in ASCII stand-ins, not UTF-8
  ColourOptions colours;
  const char* png = nullptr;    // --png FILE: the page drawn
  const char* pages = nullptr;  // --pages DIR: one file per page
  PageFileKind pageKind = PageFileKind::kText;
  PictureOptions picture;
};

void Usage(FILE* out) {
  std::fputs(
      "usage: korvan-vdt [options] FILE...\n"
      "Decodes each videotex capture as a Minitel session would and prints its page:\n"
      "rows 1 to 24, trailing blanks removed, in UTF-8 (in ASCII on a terminal whose\n"
      "locale is not UTF-8). FILE - is standard input; a stream is decoded as it is\n"
      "read, so a tty or a pipe works too.\n"
      "  -s, --status-row  also print the status row (row 0) first\n"
      "  -m, --mode        print the final page mode (page or scroll) after the page\n"
      "  -r, --raw         write code page 437 bytes with CR LF line ends, as saved pages\n"
      "  -c, --colour      show the page in the Minitel's colours, mosaics as sextants\n"
      "                    (ANSI sequences; none under NO_COLOR or on a terminal\n"
      "                    without colours by its terminfo entry; --raw unused)\n"
      "  -g, --grey        with --colour or pictures: the grey levels of a monochrome\n"
      "                    Minitel\n"
      "  -a, --ascii       ASCII only, accents dropped (also under a non-UTF-8 locale,\n"
      "                    where --colour is used or the output is a terminal); with\n"
      "                    --colour mosaics as ' ', '.', ':' or '#' by how much is lit\n"
      "  -n, --no-drcs     decode as a Minitel without downloadable characters\n"
      "  -p, --png FILE    draw the page as a Minitel shows it into a PNG picture\n"
      "                    (FILE - is standard output): 320 x 250 dots, the status\n"
      "                    row on top, flashing text lit and masked text hidden\n"
      "  -x, --scale N     with pictures: each dot N x N pixels (1 to 8)\n"
      "  -P, --pages DIR   one file per page of the stream into DIR (made if need\n"
      "                    be), numbered in order: page-0001.txt...; a page ends\n"
      "                    where a form feed or CSI 2 J begins the next one after\n"
      "                    something was seen, and at the end of each FILE; the\n"
      "                    page files of that kind already in DIR are removed\n"
      "  -f, --format KIND with --pages: text (as printed), png (pictures) or vdt\n"
      "                    (each page's bytes of the stream)\n"
      "  -t, --to DEVICE   send each FILE as it is to the Minitel on the serial line\n"
      "                    DEVICE (/dev/ttyUSB0, a pty), after finding it at its\n"
      "                    speed and switching it to the line's; its speed is put\n"
      "                    back at the end. Between two files: a key on the\n"
      "                    Minitel or at this terminal calls the next one\n"
      "  -b, --speed BPS   with --to: the line's speed, 300, 1200 (the default),\n"
      "                    4800 or 9600 bit/s (7 data bits, even parity, 1 stop bit)\n"
      "  -e, --every SECS  with --to: the next file after SECS seconds at most\n"
      "                    (a key still calls it sooner)\n"
      "  -h, --help        show this help\n"
      "      --version     show the version\n"
      "Exit status: 0 every page printed, 1 a file could not be read or standard\n"
      "output, a picture or a page file could not be written, 2 a usage error;\n"
      "with --to, 3 the device or the Minitel could not be set up or the line was\n"
      "lost, 128+N ended by signal N (Ctrl-C: 130), the line given back first.\n",
      out);
}

// The page as text, as the options ask.
std::string RenderPage(const VideotexTerminal& t, const Options& options) {
  const char* lineEnd = options.rawCp437 ? "\r\n" : "\n";
  std::string out;
  if (options.colour) {
    ColourOptions colours = options.colours;
    colours.statusRow = options.statusRow;
    out = RenderPageColours(t, colours);
  }
  for (uint8_t row = options.statusRow ? 0 : 1; row < kPageRows && !options.colour; ++row) {
    const ShortString line = PageLineText(t, row);
    out += options.rawCp437 ? line.str() : options.ascii ? pc::Cp437ToAscii(line.view()) : pc::Cp437ToUtf8(line.view());
    out += lineEnd;
  }
  if (options.showMode) {
    out += t.pageMode ? "mode: page" : "mode: scroll";
    out += lineEnd;
  }
  return out;
}

// Decodes a stream as it is read, so that an endless or huge input (a tty, a
// pipe, /dev/zero) keeps memory flat: only the page is kept.
class PageDecoder {
 public:
  explicit PageDecoder(bool noDrcs) {
    InitPageBuffer(&page_);
    InitDrcsBuffer(&drcs_);
    InitTerminal(terminal_, &page_, noDrcs ? nullptr : &drcs_);  // as KORVAN's option ED
    for (uint8_t b : kOpeningSequence) FeedByte(terminal_, b);
  }
  bool Feed(const char* bytes, size_t count) {
    size_t i = 0;
    if (!started_ && count > 0) {
      started_ = true;
      i = FileHeaderLength(reinterpret_cast<const uint8_t*>(bytes), count);
    }
    for (; i < count; ++i) FeedByte(terminal_, static_cast<uint8_t>(bytes[i]));
    return true;
  }
  const VideotexTerminal& terminal() const { return terminal_; }

 private:
  PageBuffer page_;
  DrcsStore drcs_;
  VideotexTerminal terminal_;
  bool started_ = false;  // past a file header, if any
};

// Reads the file ("-": standard input) through `feed` (a decoder's, or a
// page series'), which may stop the reading by answering false; false with
// errno set when the file cannot be opened or read.
template <typename Feed>
bool DecodeFile(const char* path, Feed&& feed) {
  const bool standardInput = std::strcmp(path, "-") == 0;
  FILE* f = standardInput ? stdin : std::fopen(path, "rb");
  if (f == nullptr) return false;
  static char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0 && feed(buffer, n)) {
  }
  const bool ok = !std::ferror(f);
  const int error = errno;
  if (!standardInput) std::fclose(f);
  errno = error;
  return ok;
}

bool Write(const std::string& text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); }

// --png: the page of one file drawn; "-" writes to standard output.
int DrawPicture(const Options& options, const char* input) {
  auto decoder = std::make_unique<PageDecoder>(options.noDrcs);
  if (!DecodeFile(input, [&](const char* b, size_t n) { return decoder->Feed(b, n); })) {
    std::fprintf(stderr, "korvan-vdt: cannot read %s: %s\n", input, std::strerror(errno));
    return 1;
  }
  auto dots = std::make_unique<PageDots>();
  DrawPage(decoder->terminal(), *dots);
  std::string png;
  if (!EncodePng(*dots, options.picture, png)) {
    std::fprintf(stderr, "korvan-vdt: cannot draw the page\n");
    return 1;
  }
  const bool toStdout = std::strcmp(options.png, "-") == 0;
  FILE* out = toStdout ? stdout : std::fopen(options.png, "wb");
  bool ok = out != nullptr;
  if (ok) {
    // A full disk may show only when the buffer goes out at the close.
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    const int error = errno;
    const bool closed = (toStdout ? std::fflush(out) : std::fclose(out)) == 0;
    if (!written) errno = error;
    ok = written && closed;
  }
  if (!ok) {
    std::fprintf(stderr, "korvan-vdt: cannot write %s: %s\n", toStdout ? "standard output" : options.png,
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

// --pages: every page of every file, numbered on from one file to the next.
int WritePages(const Options& options, const std::vector<const char*>& files) {
  PageFileOptions fileOptions;
  fileOptions.kind = options.pageKind;
  fileOptions.picture = options.picture;
  fileOptions.text = [&options](const VideotexTerminal& t) { return RenderPage(t, options); };
  PageFiles out(options.pages, std::move(fileOptions));
  if (!out.Prepare()) {
    std::fprintf(stderr, "korvan-vdt: %s\n", out.error().c_str());
    return 1;
  }
  if (out.removed() > 0)
    std::fprintf(stderr, "korvan-vdt: removed %d earlier page file%s from %s\n", out.removed(),
                 out.removed() == 1 ? "" : "s", options.pages);
  int status = 0;
  for (const char* file : files) {
    auto series = std::make_unique<PageSeries>(out, !options.noDrcs);
    size_t received = 0;
    const bool read = DecodeFile(file, [&](const char* b, size_t n) {
      received += n;
      return series->Feed(reinterpret_cast<const uint8_t*>(b), n);
    });
    if (!read) {
      std::fprintf(stderr, "korvan-vdt: cannot read %s: %s\n", file, std::strerror(errno));
      status = 1;
      if (received == 0) continue;  // no page at all; what was read of one ends its page
    }
    if (!series->Finish() || !out.error().empty()) {
      std::fprintf(stderr, "korvan-vdt: %s\n", out.error().c_str());
      return 1;
    }
  }
  return status;
}

// The picture and page options as given, checked once all are read.
struct PictureArguments {
  const char* scale = nullptr;
  const char* format = nullptr;
};

// Fills the picture and page options in; the fault when they do not go
// together, nullptr when they do.
const char* ReadPictureArguments(const PictureArguments& given, size_t files, Options& options) {
  if (options.png != nullptr && options.pages != nullptr)
    return "--png draws one page; --pages DIR --format png draws them all";
  if (options.png != nullptr && files != 1) return "--png draws the page of one FILE";
  const bool drawn = options.png != nullptr || (given.format != nullptr && std::string_view(given.format) == "png");
  if (options.picture.greyLevels && !drawn && !options.colour) return "--grey goes with --colour or pictures";
  if (given.format != nullptr) {
    const std::string_view kind = given.format;
    if (options.pages == nullptr) return "--format goes with --pages";
    if (kind == "text") options.pageKind = PageFileKind::kText;
    else if (kind == "png") options.pageKind = PageFileKind::kPng;
    else if (kind == "vdt") options.pageKind = PageFileKind::kVdt;
    else return "--format takes text, png or vdt";
  }
  if (given.scale != nullptr) {
    char* end = nullptr;
    const long scale = std::strtol(given.scale, &end, 10);
    if (*given.scale == '\0' || *end != '\0' || scale < 1 || scale > kMaxPictureScale)
      return "--scale takes a number from 1 to 8";
    if (options.png == nullptr && options.pageKind != PageFileKind::kPng)
      return "--scale goes with --png or --format png";
    options.picture.scale = static_cast<int>(scale);
  }
  return nullptr;
}

// The --to options as given, checked once all are read.
struct SendArguments {
  const char* device = nullptr;
  const char* speed = nullptr;
  const char* every = nullptr;
};

// Fills the sending options in; the fault when they do not go together or
// are not understood, nullptr when they are.
const char* ReadSendArguments(const SendArguments& given, const Options& options, bool colourOrPicture,
                              const std::vector<const char*>& files, SendToMinitelOptions& send) {
  if (given.device == nullptr) {
    if (given.speed != nullptr) return "--speed goes with --to";
    if (given.every != nullptr) return "--every goes with --to";
    return nullptr;
  }
  if (options.png != nullptr || options.pages != nullptr || colourOrPicture || options.statusRow ||
      options.showMode || options.rawCp437 || options.noDrcs)
    return "--to sends the files as they are: it takes only --speed and --every";
  if (*given.device == '\0') return "--to takes the Minitel's serial device";
  send.device = given.device;
  for (const char* file : files) {
    if (std::strcmp(file, "-") == 0) return "--to sends files: standard input (-) is none";
    send.files.emplace_back(file);
  }
  if (given.speed != nullptr) {
    const std::string_view speed = given.speed;
    if (speed == "300") send.bitRate = 300;
    else if (speed == "1200") send.bitRate = 1200;
    else if (speed == "4800") send.bitRate = 4800;
    else if (speed == "9600") send.bitRate = 9600;
    else return "--speed takes 300, 1200, 4800 or 9600";
  }
  if (given.every != nullptr) {
    char* end = nullptr;
    const double seconds = std::strtod(given.every, &end);
    if (*given.every == '\0' || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 86400)
      return "--every takes a number of seconds from 0 to 86400";
    send.pause = static_cast<pc::Nanos>(std::llround(seconds * 1e9));
  }
  return nullptr;
}

int UsageError(const std::string& message) { return SayUsageFault("korvan-vdt", message); }

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::vector<const char*> files;
  static const option kLongOptions[] = {
      {"status-row", no_argument, nullptr, 's'}, {"mode", no_argument, nullptr, 'm'},
      {"raw", no_argument, nullptr, 'r'},        {"colour", no_argument, nullptr, 'c'},
      {"grey", no_argument, nullptr, 'g'},       {"ascii", no_argument, nullptr, 'a'},
      {"no-drcs", no_argument, nullptr, 'n'},    {"help", no_argument, nullptr, 'h'},
      {"png", required_argument, nullptr, 'p'},  {"scale", required_argument, nullptr, 'x'},
      {"pages", required_argument, nullptr, 'P'}, {"format", required_argument, nullptr, 'f'},
      {"to", required_argument, nullptr, 't'},   {"speed", required_argument, nullptr, 'b'},
      {"every", required_argument, nullptr, 'e'}, {"version", no_argument, nullptr, 'V'},
      {nullptr, 0, nullptr, 0}};
  bool ascii = false;
  bool grey = false;
  PictureArguments pictureArguments;
  SendArguments sendArguments;
  opterr = 0;  // the messages are ours, said as the other programs say them
  for (int opt; (opt = getopt_long(argc, argv, "smrcganhp:x:P:f:t:b:e:", kLongOptions, nullptr)) != -1;) {
    switch (opt) {
      case 's': options.statusRow = true; break;
      case 'm': options.showMode = true; break;
      case 'r': options.rawCp437 = true; break;
      case 'c': options.colour = true; break;
      case 'g': grey = true; break;
      case 'a': ascii = true; break;
      case 'n': options.noDrcs = true; break;
      case 'p': options.png = optarg; break;
      case 'P': options.pages = optarg; break;
      case 'x': pictureArguments.scale = optarg; break;
      case 'f': pictureArguments.format = optarg; break;
      case 't': sendArguments.device = optarg; break;
      case 'b': sendArguments.speed = optarg; break;
      case 'e': sendArguments.every = optarg; break;
      case 'h': Usage(stdout); return 0;
      case 'V': std::printf("korvan-vdt %s\n", kKorvanVersion); return 0;
      default: return UsageError(RefusedOption(argv));
    }
  }
  for (int i = optind; i < argc; ++i) files.push_back(argv[i]);
  std::setlocale(LC_CTYPE, "");
  if (options.colour) options.colours = ChooseColours(ReadTerminalTraits(), grey, ascii);
  // The plain text is UTF-8 into files and pipes; a terminal that cannot
  // show it gets the ASCII stand-ins.
  options.ascii = ascii || (isatty(STDOUT_FILENO) && !pc::HostUsesUtf8() && options.pages == nullptr);
  if (files.empty()) return UsageError("no page file named");
  SendToMinitelOptions send;
  const bool colourOrPicture = options.colour || grey || ascii || pictureArguments.scale || pictureArguments.format;
  if (const char* fault = ReadSendArguments(sendArguments, options, colourOrPicture, files, send))
    return UsageError(fault);
  if (!send.device.empty()) return SendToMinitel(send);
  options.picture.greyLevels = grey;
  if (const char* fault = ReadPictureArguments(pictureArguments, files.size(), options)) return UsageError(fault);
  if (options.png != nullptr) return DrawPicture(options, files[0]);

  // A closed standard output is an error reported below, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  if (options.pages != nullptr) return WritePages(options, files);
  int status = 0;
  bool written = true;
  for (size_t i = 0; i < files.size() && written; ++i) {
    auto decoder = std::make_unique<PageDecoder>(options.noDrcs);
    if (!DecodeFile(files[i], [&](const char* b, size_t n) { return decoder->Feed(b, n); })) {
      std::fprintf(stderr, "korvan-vdt: cannot read %s: %s\n", files[i], std::strerror(errno));
      status = 1;
      continue;
    }
    if (files.size() > 1)
      written = Write(std::string(i ? "\n" : "") + "==> " + files[i] + " <==" + (options.rawCp437 ? "\r\n" : "\n"));
    written = written && Write(RenderPage(decoder->terminal(), options));
  }
  if (!written || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "korvan-vdt: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}
