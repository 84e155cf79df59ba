// The line editor: keys on the plain record, then EditLine and the file-name
// dialog painted on the headless screen.
#include "shell/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "shell/cursor_shape.h"
#include "shell/dialogs.h"
#include "shell/file_name_dialog.h"
#include "shell/line_fixture.h"

namespace korvan {
namespace {

struct Key {
  uint8_t code;
  bool extended;
};
constexpr Key Ch(uint8_t c) { return {c, false}; }
constexpr Key kHome{0x47, true}, kLeft{0x4B, true}, kRight{0x4D, true}, kEnd{0x4F, true}, kIns{0x52, true},
    kDel{0x53, true}, kShiftTab{0x0F, true}, kTab{9, false}, kBack{8, false}, kCtrlY{25, false}, kCtrlU{21, false},
    kBreak{kBreakKeyCode, true};

struct EditCase {
  const char* name;
  const char* text;
  uint16_t position;
  uint8_t maxLength;
  uint8_t width;
  std::vector<Key> keys;
  const char* expected;     // after the placeholders are removed
  int cursor;               // characters before the cursor at the end
  int first = -1;           // first visible character, when it matters
};

TEST(LineEditor, KeysAndWhatTheyLeave) {
  const EditCase cases[] = {
      {"Ins then X inserts", "ABCDEF", 4, 255, 34, {kIns, Ch('X')}, "ABCXDEF", 4},
      {"two Ins never typed over vanish", "ABCDEF", 4, 255, 34, {kIns, kIns}, "ABCDEF", 3},
      {"typing overwrites", "ABCDEF", 7, 255, 34, {kHome, Ch('x'), Ch('y')}, "xyCDEF", 2},
      {"typing at the end appends", "AB", 3, 255, 34, {Ch('C')}, "ABC", 3},
      {"Tab from 0", "0123456789abcdefghij", 1, 255, 34, {kTab}, "0123456789abcdefghij", 8},
      {"Tab from 3", "0123456789abcdefghij", 4, 255, 34, {kTab}, "0123456789abcdefghij", 8},
      {"Tab from 8", "0123456789abcdefghij", 9, 255, 34, {kTab}, "0123456789abcdefghij", 16},
      {"Tab stops at the end", "0123", 1, 255, 34, {kTab}, "0123", 4},
      {"Shift-Tab from 8", "0123456789abcdefghij", 9, 255, 34, {kShiftTab}, "0123456789abcdefghij", 0},
      {"Shift-Tab from 3", "0123456789abcdefghij", 4, 255, 34, {kShiftTab}, "0123456789abcdefghij", 0},
      {"Shift-Tab from 0", "0123456789abcdefghij", 1, 255, 34, {kShiftTab}, "0123456789abcdefghij", 0},
      {"Shift-Tab from 12", "0123456789abcdefghij", 13, 255, 34, {kShiftTab}, "0123456789abcdefghij", 8},
      {"Backspace deletes before the cursor", "ABCDEF", 4, 255, 34, {kBack}, "ABDEF", 2},
      {"Backspace at the start does nothing", "ABC", 1, 255, 34, {kBack}, "ABC", 0},
      {"Del deletes at the cursor", "ABCDEF", 4, 255, 34, {kDel}, "ABCEF", 3},
      {"Del at the end does nothing", "ABC", 4, 255, 34, {kDel}, "ABC", 3},
      {"Left and Right stay inside the text", "AB", 1, 255, 34, {kLeft, kRight, kRight, kRight}, "AB", 2},
      {"End", "ABCDEF", 1, 255, 34, {kEnd}, "ABCDEF", 6},
      {"Ctrl-Y empties", "ABCDEF", 4, 255, 34, {kCtrlY, Ch('z')}, "z", 1},
      {"Ctrl-U empties too, as on Unix", "KORVAN.ZMK", 10, 255, 34, {kCtrlU, Ch('z')}, "z", 1},
      {"control characters and Ctrl-Break ignored", "AB", 3, 255, 34, {Ch(1), Ch(31), kBreak}, "AB", 2},
      {"a typed placeholder is removed too", "AB", 3, 255, 34, {Ch(0xFA), Ch('C')}, "ABC", 4},
      {"printer field refuses a second character", "1", 2, 1, 2, {Ch('2')}, "1", 1},
      {"printer field: Home then a digit replaces", "1", 2, 1, 2, {kHome, Ch('3')}, "3", 1},
      {"Ins refused at the maximum", "1", 1, 1, 2, {kIns}, "1", 0},
  };
  for (const EditCase& c : cases) {
    LineEditor e = StartEdit(c.text, c.position, c.maxLength, c.width);
    for (const Key& k : c.keys) ASSERT_EQ(EditKey(e, k.code, k.extended), EditResult::Continue) << c.name;
    EXPECT_EQ(FinishedText(e).str(), c.expected) << c.name;
    EXPECT_EQ(e.cursor, c.cursor) << c.name;
    if (c.first >= 0) {
      EXPECT_EQ(e.first, c.first) << c.name;
    }
  }
}

TEST(LineEditor, EnterEndsAndEscCancels) {
  LineEditor e = StartEdit("x", 2, 255, 34);
  EXPECT_EQ(EditKey(e, 13, false), EditResult::Done);
  EXPECT_EQ(EditKey(e, 27, false), EditResult::Cancel);
  EXPECT_EQ(EditKey(e, 0x1C, true), EditResult::Continue);  // an extended code equal to nothing
}

TEST(LineEditor, FirstVisibleCharacterAtTheStart) {
  struct Case {
    int length;
    uint16_t position;
    int first;
  };
  // Width 10: the cursor is centred when it can be, the end shown otherwise.
  const Case cases[] = {{20, 1, 0}, {20, 5, 0}, {20, 8, 2}, {20, 21, 11}, {20, 20, 10}, {8, 9, 0}, {10, 11, 1}};
  for (const Case& c : cases) {
    const LineEditor e = StartEdit(ShortString(std::string(c.length, 'a')), c.position, 255, 10);
    EXPECT_EQ(e.first, c.first) << c.length << " " << c.position;
  }
}

TEST(LineEditor, TheViewFollowsTheCursorInAFieldOf34) {
  LineEditor e = StartEdit("", 1, 255, 34);
  for (int i = 0; i < 33; ++i) EditKey(e, 'a', false);
  EXPECT_EQ(e.first, 0);
  EditKey(e, 'a', false);  // the 34th character: the cursor would leave the field
  EXPECT_EQ(e.first, 1);
  EXPECT_EQ(e.cursor, 34);
  EditKey(e, 0x47, true);
  EXPECT_EQ(e.first, 0);
  EditKey(e, 0x4F, true);
  EXPECT_EQ(e.first, 1);
  for (int i = 0; i < 34; ++i) EditKey(e, 0x4B, true);  // Left back to the start
  EXPECT_EQ(e.cursor, 0);
  EXPECT_EQ(e.first, 0);
}

uint16_t Word(uint8_t scan) { return pc::KeyWord(scan, 0); }

TEST(EditLine, PaintsTheFieldWithItsMarksAndPutsTheScreenBack) {
  LineFixture f(0);
  f.screen.PutCell('[', 9, 5, 0x07);
  f.screen.PutCell(']', 20, 5, 0x07);
  ShortString text = "0123456789ABCDEF";
  uint16_t position = 17;
  std::string shown;
  uint16_t left = 0, right = 0;
  bool cursorVisible = false;
  uint8_t cursorColumn = 0;
  f.m.clock.ScheduleAfter(pc::kNanosPerMilli, [&] {
    shown = f.RowText(5, 10, 10);
    left = f.m.video.Cell(9, 5);
    right = f.m.video.Cell(20, 5);
    cursorVisible = f.m.video.CursorVisible();
    cursorColumn = f.m.video.CursorColumn();
    f.m.keyboard.Push(Word(0x47));  // Home: the whole start shows, more to the right
    f.m.clock.ScheduleAfter(pc::kNanosPerMilli, [&] {
      EXPECT_EQ(f.RowText(5, 10, 10), "0123456789");
      EXPECT_EQ(f.m.video.Cell(9, 5), 0x0700 | '[');
      EXPECT_EQ(f.m.video.Cell(20, 5), 0x0700 | kScrollRightMark);
      EXPECT_EQ(f.m.video.CursorColumn(), 10);
      f.m.keyboard.Push(13);
    });
  });
  EXPECT_TRUE(EditLine(f.screen, f.keys, text, position, 255, 10, 10, 5));
  EXPECT_EQ(shown, "789ABCDEF ");  // the end shown, the cursor after the last character
  EXPECT_EQ(left, 0x0700 | kScrollLeftMark);
  EXPECT_EQ(right, 0x0700 | ']');
  EXPECT_TRUE(cursorVisible);
  EXPECT_EQ(cursorColumn, 19);
  EXPECT_EQ(f.m.video.Cell(12, 5) >> 8, 0x70);  // the field stays as last drawn
  EXPECT_EQ(f.m.video.Cell(9, 5), 0x0700 | '[');
  EXPECT_EQ(f.m.video.Cell(20, 5), 0x0700 | ']');
  EXPECT_FALSE(f.m.video.CursorVisible());
  EXPECT_EQ(position, 1);
}

TEST(EditLine, EscKeepsTheEditsAndSaysAbandoned) {
  LineFixture f(0);
  ShortString text = "AB";
  uint16_t position = 3;
  for (uint16_t k : {uint16_t{'C'}, Word(0x52), uint16_t{27}}) f.m.keyboard.Push(k);
  EXPECT_FALSE(EditLine(f.screen, f.keys, text, position, 255, 34, 26, 11));
  EXPECT_EQ(text.str(), "ABC");
  EXPECT_EQ(position, 4);
}

TEST(CursorShapes, HideShowAndBlock) {
  struct Case {
    bool monochrome;
    uint8_t start, end;
    uint8_t blockStart, blockEnd;
  };
  const Case cases[] = {{false, 0x06, 0x07, 0x00, 0x07}, {true, 0x0B, 0x0C, 0x00, 0x0D}, {false, 0xC6, 0xE7, 0x80, 0xE7}};
  for (const Case& c : cases) {
    LineFixture f(0);
    f.m.SetCursorShape(c.start, c.end);
    HideCursor(f.m);
    EXPECT_EQ(f.m.video.CursorStart(), (c.start & 0x9F) | 0x20);
    EXPECT_FALSE(f.m.video.CursorVisible());
    ShowCursor(f.m);
    EXPECT_EQ(f.m.video.CursorStart(), c.start & 0x9F);
    EXPECT_TRUE(f.m.video.CursorVisible());
    BlockCursor(f.m, c.monochrome);
    EXPECT_EQ(f.m.video.CursorStart(), c.blockStart);
    EXPECT_EQ(f.m.video.CursorEnd(), c.blockEnd);
  }
}

TEST(FileNameDialog, LayoutAndTheCursorAfterTheName) {
  LineFixture f(0);
  ShortString name = "PAGE.TXT";
  std::string title, prompt, enter, escape, field;
  uint8_t cursorColumn = 0;
  uint16_t echap = 0, abandonner = 0;
  OpenFileNameDialog(f.screen, "Sauver en ASCII");
  f.m.clock.ScheduleAfter(pc::kNanosPerMilli, [&] {
    title = f.RowText(9, 11, 58);
    prompt = f.RowText(11, 11, 15);
    enter = f.RowText(11, 61, 8);
    escape = f.RowText(13, 11, 58);
    field = f.RowText(11, 26, 34);
    cursorColumn = f.m.video.CursorColumn();
    echap = f.m.video.Cell(30, 13);
    abandonner = f.m.video.Cell(36, 13);
    f.m.keyboard.Push(13);
  });
  uint16_t position = PositionAfterName(name);
  EXPECT_TRUE(EditFileName(f.screen, f.keys, name, position));
  f.screen.RestoreRegion();
  EXPECT_EQ(title, CentreText("Sauver en ASCII", 58, ' ').str());
  EXPECT_EQ(prompt, "Nom du fichier:");
  EXPECT_EQ(enter, "Entr\x82" "e\x11\xD9");
  EXPECT_EQ(escape.find("Echap"), 19u);
  EXPECT_EQ(echap, 0x7000 | 'E');
  EXPECT_EQ(abandonner, 0x0700 | 'p');
  EXPECT_EQ(field, "PAGE.TXT" + std::string(26, ' '));
  EXPECT_EQ(cursorColumn, 34);
  EXPECT_EQ(f.screen.SavedCount(), 0);
  EXPECT_EQ(f.m.video.Cell(10, 8) & 0xFF, ' ');  // the box is gone (was a frame corner)
}

}  // namespace
}  // namespace korvan
