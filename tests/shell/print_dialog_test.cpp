// F5 on the headless machine: the number field, its checks, printing to
// LPT1 and what follows a print that was abandoned.
#include "shell/print_dialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/lpt_ports.h"
#include "platform/platform_settings.h"
#include "shell/dialogs.h"
#include "shell/page_shell_fixture.h"
#include "support/temp_directory.h"
#include "videotex/videotex_bytes.h"

namespace korvan {
namespace {

using test::PageShell;
using Boxes = std::vector<std::string>;

constexpr const char* kNotReady = "Imprimante incontr\x93lable";
constexpr const char* kBadNumber = "Num\x82ro d'imprimante incorrect";

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PrintShell : PageShell {
  TempDirectory dir;
  std::unique_ptr<pc::LptPorts> lpt;
  std::string page;
  PrintShell() {
    pc::PlatformSettings settings;
    settings.lpt[0] = dir.path() + "/lpt1.prn";  // LPT2 and LPT3: nothing
    lpt = pc::WireLptPorts(m, settings);
    shell.printerText = "1";
    Feed(US "BA" "Imprimer");
    page = "\r\nImprimer\r\n";
    for (int r = 3; r <= 24; ++r) page += "\r\n";
  }
  std::string Printed() const { return ReadHost("lpt1.prn"); }
};

TEST(PrintDialog, EnterPrintsOnTheOfferedPrinterAndCloses) {
  PrintShell f;
  std::string question, lpt;
  f.m.clock.ScheduleAfter(pc::kNanosPerMilli / 2, [&] {
    question = f.user.Row(9, 21, 38);
    lpt = f.user.Row(11, 31, 6);
  });
  f.user.Type("\r");
  PrintDialog(f.shell);
  EXPECT_EQ(question, CentreText("Num\x82ro d'imprimante ?", 38, ' ').str());
  EXPECT_EQ(lpt, "LPT 1 ");
  EXPECT_EQ(f.Printed(), f.page);
  EXPECT_TRUE(f.user.boxes.empty());
  EXPECT_EQ(f.shell.screen.SavedCount(), 0);
  EXPECT_EQ(f.shell.printerText.str(), "1");
}

TEST(PrintDialog, ANumberThatIsNotOne) {
  PrintShell f;
  f.shell.printerText = "";
  // Empty, then a letter: not numbers. Reprise edits again; then 1 prints.
  f.user.Type("\r").Answer("Rx\r").Answer("R\b1\r");
  PrintDialog(f.shell);
  EXPECT_EQ(f.user.boxes, Boxes(2, kBadNumber));
  EXPECT_EQ(f.Printed(), f.page);

  PrintShell g;
  g.shell.printerText = "-";
  g.user.Type("\r").Answer("A");
  PrintDialog(g.shell);
  EXPECT_EQ(g.user.boxes, Boxes{kBadNumber});
  EXPECT_EQ(g.Printed(), "");
}

TEST(PrintDialog, AnAbandonedPrintAsksForTheNumberAgain) {
  PrintShell f;
  f.shell.printerText = "2";  // nothing on LPT2
  // Not ready: Abandon; the number again: 1 instead, and it prints.
  f.user.Type("\r").Answer("A\b1\r");
  PrintDialog(f.shell);
  EXPECT_EQ(f.user.boxes, Boxes{kNotReady});
  EXPECT_EQ(f.Printed(), f.page);
  EXPECT_EQ(f.shell.printerText.str(), "1");
  // The log says once which setting names the printer.
  std::string log;
  for (int row = 4; row < 13; ++row) log += f.user.Row(row, 1, 38);
  EXPECT_NE(log.find("Imprimante 2 : KORVAN_LPT2 la d\x82signe (un fichier, ou |comm"), std::string::npos) << log;
  f.user.Type("\b2\r").Answer("A").Type("\x1b");
  PrintDialog(f.shell);
  std::string again;
  for (int row = 4; row < 13; ++row) again += f.user.Row(row, 1, 38);
  EXPECT_EQ(again, log);

  // Esc typed behind Enter stops the print before its first byte; the
  // number is asked again, and Enter there prints the page once.
  PrintShell g;
  g.user.Type("\r\x1b").Type("\r");
  PrintDialog(g.shell);
  EXPECT_TRUE(g.user.boxes.empty());
  EXPECT_EQ(g.Printed(), g.page);
}

TEST(PrintDialog, APrintCommandThatFailsDoesNotCloseAsIfPrinted) {
  PrintShell f;
  pc::PlatformSettings settings;
  settings.lpt[0] = "|cat > /dev/null; exit 1";  // takes the page, then fails
  f.lpt.reset();
  f.lpt = pc::WireLptPorts(f.m, settings);
  // The job is lost: Abandon, and the number is asked again; Esc leaves.
  f.user.Type("\r").Answer("A");
  PrintDialog(f.shell);
  EXPECT_EQ(f.user.boxes, Boxes{kNotReady});
  EXPECT_EQ(f.shell.screen.SavedCount(), 0);
}

}  // namespace
}  // namespace korvan
