// The toolkit's drawing paths: a dialog box saved, drawn and restored, a
// full-screen fill and a row of text, with and without the retrace wait.
#include <benchmark/benchmark.h>

#include "platform/machine.h"
#include "screen/text_screen.h"

namespace {

using namespace korvan;

void BM_DialogBoxOpenAndClose(benchmark::State& state) {
  pc::Machine machine;
  TextScreen screen(machine);
  screen.InitVideo(kDisplayColour, false);
  const ScreenRect box{10, 8, 60, 7};
  for (auto _ : state) {
    screen.SaveRegion(box);
    screen.ClearRect(box, kColors.normal);
    screen.DrawFrame(box, kDoubleFrame, kColors.normal);
    screen.PutString("Nom du fichier:", 11, 11, kColors.bright);
    screen.RestoreRegion();
  }
  benchmark::DoNotOptimize(machine.video.Cells()[0]);
}
BENCHMARK(BM_DialogBoxOpenAndClose);

void BM_FillWholeScreen(benchmark::State& state) {
  pc::Machine machine;
  TextScreen screen(machine);
  screen.InitVideo(kDisplayColour, state.range(0) != 0);
  for (auto _ : state) screen.FillRect({0, 0, 80, 25}, ' ', kColors.normal);
  state.SetItemsProcessed(state.iterations() * 80 * 25);
}
BENCHMARK(BM_FillWholeScreen)->Arg(0)->Arg(1);

void BM_PutString40(benchmark::State& state) {
  pc::Machine machine;
  TextScreen screen(machine);
  screen.InitVideo(kDisplayColour, false);
  const ShortString text("Bienvenue sur le service TELETEL de demo");
  for (auto _ : state) screen.PutString(text, 40, 12, kColors.bright);
  state.SetItemsProcessed(state.iterations() * text.Length());
}
BENCHMARK(BM_PutString40);

}  // namespace
