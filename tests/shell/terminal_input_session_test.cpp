// Keys as terminals send them, read through their terminfo entries into the
// session on a headless machine (the bytes written to a pipe, read by the
// same keyboard code as the program's terminal). A modified key the entry
// does not name is one unknown key: it beeps, never opens or answers the
// quit box and never abandons a dialog. A paste longer than the BIOS buffer
// loses nothing; keys that beep do not hold the loop up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pipe_terminal.h"
#include "shell/session.h"
#include "shell/session_fixture.h"

namespace korvan {
namespace {

constexpr uint16_t F6 = pc::KeyWord(pc::scan::kF1 + 5, 0);

// The session's rig with a terminal of type `term` typing into it.
struct TerminalRig {
  pc::PipeTerminal* terminal = nullptr;
  std::unique_ptr<SessionRig> rig;

  explicit TerminalRig(const char* term) {
    auto t = std::make_unique<pc::PipeTerminal>(term);
    terminal = t.get();
    pc::MachineConfig config;
    config.terminal = std::move(t);
    rig = std::make_unique<SessionRig>(std::move(config));
    terminal->SetClock(rig->m.clock);
  }
};

constexpr const char* kTerminals[] = {"screen", "screen-256color", "putty", "vt220", "linux"};

bool QuitBoxShown(const SessionRig& f) { return f.RowText(10, 19, 42).find("Quitter KORVAN") != std::string::npos; }
bool SaveDialogShown(const SessionRig& f) { return f.RowText(9, 11, 58).find("Sauver en ASCII") != std::string::npos; }

TEST(TerminalInputSession, ModifiedKeysBeepAndNeverQuit) {
  const char* const modified[] = {"\x1b[1;5C", "\x1b[1;2C", "\x1b[1;3C", "\x1b[1;2P", "\x1b[15;5~", "\x1b\x1b[C"};
  for (const char* term : kTerminals) {
    TerminalRig t(term);
    SessionRig& f = *t.rig;
    int looked = 0;
    for (const char* key : modified) {
      f.Then(10, [&, key] { t.terminal->Send(key); });
      // The beep takes 250 ms; the next key comes after it.
      f.Then(400, [&] {
        ++looked;
        EXPECT_FALSE(QuitBoxShown(f)) << term << " " << key + 1;
        EXPECT_EQ(f.m.speaker.tonesStarted, static_cast<uint32_t>(looked)) << term << " " << key + 1;
      });
    }
    f.QuitThen(10);
    StartSession(f.shell);
    EXPECT_EQ(looked, 6) << term << ": the session ended early";
  }
}

TEST(TerminalInputSession, CtrlLeftInTheNameFieldLeavesTheDialogOpen) {
  for (const char* term : kTerminals) {
    TerminalRig t(term);
    SessionRig& f = *t.rig;
    bool looked = false;
    f.Then(10, [&] { f.Keys({F6}); });
    f.Then(50, [&] { t.terminal->Send("ab"); });
    f.Then(10, [&] { t.terminal->Send("\x1b[1;5D"); });
    f.Then(10, [&] { t.terminal->Send("c"); });
    f.Then(100, [&] {
      looked = true;
      EXPECT_EQ(f.RowText(11, 26, 4), "abc ") << term;  // the field, Ctrl-Left ignored
      EXPECT_TRUE(SaveDialogShown(f)) << term;
      t.terminal->Send("\x1b");  // Esc alone, once its wait is over, abandons
    });
    f.Then(100, [&] { EXPECT_FALSE(SaveDialogShown(f)) << term; });
    f.QuitThen(10);
    StartSession(f.shell);
    EXPECT_TRUE(looked) << term;
    EXPECT_EQ(f.shell.saveFileName.str(), "abc") << term;
  }
}

// 300 characters pasted at once into F6's field: the BIOS buffer holds 15,
// the rest waits on the host side, and the field keeps the 255 it can hold
// exactly as if they had been typed.
TEST(TerminalInputSession, APasteLongerThanTheBiosBufferLosesNothing) {
  TerminalRig t("xterm");
  SessionRig& f = *t.rig;
  std::string paste;
  for (int i = 0; i < 300; ++i) paste += static_cast<char>('a' + i % 26);
  bool looked = false;
  f.Then(10, [&] { f.Keys({F6}); });
  f.Then(50, [&] { t.terminal->Send(paste); });
  f.Then(500, [&] {
    looked = true;
    EXPECT_EQ(t.terminal->Waiting(), 0u);
    EXPECT_FALSE(f.m.keyboard.HasKey());
    EXPECT_EQ(f.m.speaker.tonesStarted, 0u);
    t.terminal->Send("\x1b");  // abandoned: the field keeps its text
  });
  f.QuitThen(100);
  StartSession(f.shell);
  EXPECT_TRUE(looked);
  EXPECT_EQ(f.shell.saveFileName.str(), paste.substr(0, 255));
}

// A lone Esc opens the quit box; what was received before the box showed is
// no answer to it, nor is the rest of a sequence whose Esc came apart from
// it over a slow link. Only a key typed to the box answers it.
TEST(TerminalInputSession, OnlyAKeyTypedToTheQuitBoxAnswersIt) {
  const struct {
    const char* what;
    const char* first;  // sent at once
    const char* late;   // 100 ms later, after the Esc wait
  } cases[] = {
      {"Ctrl-Right torn apart", "\x1b", "[1;5C"},
      {"Right (SS3) torn apart", "\x1b", "OC"},
  };
  for (const auto& c : cases) {
    TerminalRig t("xterm");
    SessionRig& f = *t.rig;
    bool looked = false;
    f.Then(10, [&] { t.terminal->Send(c.first); });
    f.Then(100, [&] { t.terminal->Send(c.late); });
    f.Then(100, [&] {
      looked = true;
      EXPECT_TRUE(QuitBoxShown(f)) << c.what;  // still asking
      f.Keys({'r'});                          // typed to the box: Reprise
    });
    f.Then(50, [&] { EXPECT_FALSE(QuitBoxShown(f)) << c.what; });
    f.QuitThen(10);
    StartSession(f.shell);
    EXPECT_TRUE(looked) << c.what << ": the session ended early";
  }
  // Esc and C in one burst (typed ahead of the box): the box stays.
  TerminalRig t("xterm");
  SessionRig& f = *t.rig;
  bool looked = false;
  f.Then(10, [&] { f.Keys({27, 'c'}); });
  f.Then(100, [&] {
    looked = true;
    EXPECT_TRUE(QuitBoxShown(f));
    f.Keys({'a'});
  });
  f.QuitThen(50);
  StartSession(f.shell);
  EXPECT_TRUE(looked);
}

// 400 characters that only beep, pasted, then Esc: one tone sounds and the
// loop does not wait on it, so the quit box opens at once, and the keys of
// the paste do not land on it.
TEST(TerminalInputSession, APasteOfKeysThatBeepDoesNotFreezeTheSession) {
  TerminalRig t("xterm");
  SessionRig& f = *t.rig;
  bool looked = false;
  f.Then(10, [&] { t.terminal->Send(std::string(400, 'x') + "\x1b"); });
  f.Then(100, [&] {  // the Esc wait is 40 ms
    looked = true;
    EXPECT_TRUE(QuitBoxShown(f));
    EXPECT_EQ(t.terminal->Waiting(), 0u);
    EXPECT_EQ(f.m.speaker.tonesStarted, 1u);
  });
  f.Then(300, [&] {
    EXPECT_FALSE(f.m.speaker.IsOn());  // the one tone ended after its 250 ms
    EXPECT_TRUE(QuitBoxShown(f));
    f.Keys({'c'});
  });
  StartSession(f.shell);
  EXPECT_TRUE(looked);
}

}  // namespace
}  // namespace korvan
