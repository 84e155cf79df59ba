// Drawing the page and writing it as PNG: a busy composed page drawn, its
// PNG at scales 1, 2 and 4, and a stream cut into pages, each drawn and
// written, as korvan-vdt --pages --format png does short of the files. Set
// KORVAN_VDT_CORPUS to a .vdt capture or a folder of them to time real pages.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "corpus_files.h"
#include "picture/page_dots.h"
#include "picture/page_series.h"
#include "picture/png_picture.h"
#include "videotex/decoder.h"

namespace {

using namespace korvan;

// A full page: a double-size title, mosaic bands plain and separated in
// colours, text rows with accents, inverse and underline.
std::string BusyPage() {
  std::string s = "\x0c\x1f\x42\x41\x1b\x4f\x1b\x46" "ANNUAIRE KORVAN";
  for (int row = 3; row <= 24; ++row) {
    s += "\x1f";
    s += static_cast<char>(0x40 + row);
    s += "\x41";
    if (row % 3 == 0) {
      s += "\x0e\x1b";
      s += static_cast<char>(0x50 + row % 8);  // background
      if (row % 2 == 0) s += "\x1b\x5a";       // separated
      for (int c = 0; c < 40; ++c) s += static_cast<char>(0x21 + (c * 7 + row) % 0x5E);
      s += "\x0f";
    } else {
      s += "\x1b";
      s += static_cast<char>(0x41 + row % 7);
      if (row % 4 == 1) s += "\x1b\x5d";
      if (row % 5 == 2) s += "\x1b\x5a ";
      s += "Caf\x19\x42" "e cr\x19\x41" "eme, ligne de texte pleine";
    }
  }
  return s;
}

struct Terminal {
  PageBuffer page;
  DrcsStore drcs;
  VideotexTerminal t;
  explicit Terminal(const std::string& stream) {
    InitPageBuffer(&page);
    InitDrcsBuffer(&drcs);
    InitTerminal(t, &page, &drcs);
    for (uint8_t b : kOpeningSequence) FeedByte(t, b);
    for (char c : stream) FeedByte(t, static_cast<uint8_t>(c));
  }
};

void BM_DrawPage(benchmark::State& state) {
  const auto terminal = std::make_unique<Terminal>(BusyPage());
  auto dots = std::make_unique<PageDots>();
  for (auto _ : state) {
    DrawPage(terminal->t, *dots);
    benchmark::DoNotOptimize(dots->colour[0][0]);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawPage);

void BM_EncodePng(benchmark::State& state) {
  const auto terminal = std::make_unique<Terminal>(BusyPage());
  auto dots = std::make_unique<PageDots>();
  DrawPage(terminal->t, *dots);
  const PictureOptions options{static_cast<int>(state.range(0)), false};
  std::string png;
  for (auto _ : state)
    if (!EncodePng(*dots, options, png)) state.SkipWithError("not encoded");
  state.counters["png_bytes"] = static_cast<double>(png.size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodePng)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// The deflate level's cost and gain on the busy page and, when set, on the
// first pages of the corpus (drawn once): what kPictureDeflateLevel weighs.
void BM_EncodePngLevel(benchmark::State& state) {
  std::vector<std::unique_ptr<PageDots>> pages;
  auto add = [&pages](const std::string& stream) {
    const auto terminal = std::make_unique<Terminal>(stream);
    pages.push_back(std::make_unique<PageDots>());
    DrawPage(terminal->t, *pages.back());
  };
  add(BusyPage());
  const std::vector<std::string> corpus = bench::CorpusFiles();
  for (size_t i = 0; i < corpus.size() && i < 50; ++i) add(corpus[i]);
  PictureOptions options;
  options.deflateLevel = static_cast<int>(state.range(0));
  std::string png;
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const auto& dots : pages) {
      if (!EncodePng(*dots, options, png)) state.SkipWithError("not encoded");
      bytes += png.size();
    }
  }
  state.counters["bytes_per_page"] = static_cast<double>(bytes) / static_cast<double>(pages.size());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pages.size()));
}
BENCHMARK(BM_EncodePngLevel)->Arg(1)->Arg(3)->Arg(6)->Arg(9)->Unit(benchmark::kMicrosecond);

// Every page drawn and encoded at scale 1.
class EncodingSink final : public PageSink {
 public:
  bool PageEnded(const VideotexTerminal& t) override {
    DrawPage(t, *dots_);
    bytes += EncodePng(*dots_, PictureOptions{}, png_) ? png_.size() : 0;
    return true;
  }
  size_t bytes = 0;

 private:
  std::unique_ptr<PageDots> dots_ = std::make_unique<PageDots>();
  std::string png_;
};

int SeriesOf(const std::vector<std::string>& streams, EncodingSink& sink) {
  int pages = 0;
  for (const std::string& stream : streams) {
    auto series = std::make_unique<PageSeries>(sink, true);
    series->Feed(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    series->Finish();
    pages += series->pages();
  }
  return pages;
}

void BM_PagesAsPng(benchmark::State& state) {
  std::string stream;
  for (int i = 0; i < 20; ++i) stream += BusyPage();
  const std::vector<std::string> streams{stream};
  EncodingSink sink;
  int pages = 0;
  for (auto _ : state) pages += SeriesOf(streams, sink);
  state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PagesAsPng)->Unit(benchmark::kMillisecond);

void BM_CorpusPagesAsPng(benchmark::State& state) {
  static const std::vector<std::string> streams = bench::CorpusFiles();
  if (streams.empty()) {
    state.SkipWithError("KORVAN_VDT_CORPUS not set or empty");
    return;
  }
  EncodingSink sink;
  int pages = 0;
  for (auto _ : state) pages += SeriesOf(streams, sink);
  state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CorpusPagesAsPng)->Unit(benchmark::kMillisecond);

}  // namespace
