// The choice box and the busy box on the headless screen.
#include "shell/dialogs.h"

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "shell/abort_key.h"
#include "shell/line_fixture.h"

namespace korvan {
namespace {

TEST(CentreText, PutsTheSmallerHalfBefore) {
  EXPECT_EQ(CentreText("abc", 8, '-').str(), "--abc---");
  EXPECT_EQ(CentreText("abcdefghij", 4, ' ').str(), "abcd");
  EXPECT_EQ(CentreText("", 3, '.').str(), "...");
}

struct ChoiceCase {
  const char* name;
  std::vector<uint16_t> keys;
  bool withContinuer;
  uint8_t choice;
};

TEST(ChoiceBox, KeysAndTheirChoices) {
  const uint16_t f1 = pc::KeyWord(pc::scan::kF1, 0);
  const ChoiceCase cases[] = {
      {"R", {'r'}, false, kChoiceReprise},
      {"Esc", {27}, false, kChoiceAbandon},
      {"A", {'A'}, true, kChoiceAbandon},
      {"C ignored without Continuer", {'c', 'x', f1, 'R'}, false, kChoiceReprise},
      {"c with Continuer", {'c'}, true, kChoiceContinuer},
      {"C with Continuer", {'C'}, true, kChoiceContinuer},
  };
  for (const ChoiceCase& c : cases) {
    LineFixture f(0);
    for (uint16_t k : c.keys) f.m.keyboard.Push(k);
    EXPECT_EQ(ChoiceBox(f.screen, f.keys, "", "l1", "l2", c.withContinuer), c.choice) << c.name;
    EXPECT_EQ(f.screen.SavedCount(), 0) << c.name;
  }
}

TEST(ChoiceBox, CtrlBreakDoesNothing) {
  LineFixture f(0);
  f.breakRequested = true;
  f.m.keyboard.Push('r');
  EXPECT_EQ(ChoiceBox(f.screen, f.keys, "", "x", "", false), kChoiceReprise);
  EXPECT_FALSE(f.breakRequested);
}

TEST(ChoiceBox, DrawsItsLinesAndRestoresTheScreen) {
  LineFixture f(0);
  const std::string row10 = f.RowText(10, 0, 80);
  std::string line1, choices, title;
  uint16_t reprise = 0;
  f.m.clock.ScheduleAfter(pc::kNanosPerMilli, [&] {
    reprise = f.m.video.Cell(35, 13);
    title = f.RowText(8, 18, 44);
    line1 = f.RowText(10, 19, 42);
    choices = f.RowText(13, 25, 30);
    f.m.keyboard.Push('a');
  });
  EXPECT_EQ(ChoiceBox(f.screen, f.keys, "Titre", "Quitter KORVAN ...", "Vous \x88tes s\x96r ?", true), kChoiceAbandon);
  EXPECT_EQ(line1, CentreText("Quitter KORVAN ...", 42, ' ').str());
  EXPECT_EQ(choices.substr(0, 29), "Abandon   Reprise   Continuer");
  EXPECT_EQ(title.substr(19, 5), "Titre");
  EXPECT_EQ(reprise, 0x7000 | 'R');
  EXPECT_EQ(f.RowText(10, 0, 80), row10);
}

TEST(BusyBox, StaysUntilTheCallerRestoresIt) {
  LineFixture f(0);
  BusyBox(f.screen, "Impression", "en cours");
  EXPECT_EQ(f.screen.SavedCount(), 1);
  EXPECT_EQ(f.RowText(13, 21, 7), "Abandon");
  EXPECT_EQ(f.m.video.Cell(21, 13) >> 8, 0x70);
  EXPECT_EQ(f.m.video.Cell(18, 9) & 0xFF, 0xC9);
  f.screen.RestoreRegion();
  EXPECT_EQ(f.screen.SavedCount(), 0);
}

TEST(AbortKeyPressed, EscOrAEitherCaseAndEveryKeyConsumed) {
  struct Case {
    uint16_t key;  // 0: none waiting
    bool aborts;
  };
  const Case cases[] = {{27, true}, {'a', true}, {'A', true}, {'x', false}, {pc::KeyWord(pc::scan::kF1, 0), false},
                        {0, false}};
  for (const Case& c : cases) {
    LineFixture f(0);
    if (c.key != 0) f.m.keyboard.Push(c.key);
    f.breakRequested = true;  // a Ctrl-Break is left for the main loop
    EXPECT_EQ(AbortKeyPressed(f.keys), c.aborts) << c.key;
    EXPECT_FALSE(f.console.KeyPressed()) << c.key;
    EXPECT_TRUE(f.breakRequested) << c.key;
  }
}

}  // namespace
}  // namespace korvan
