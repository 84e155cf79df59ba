// Every page of the demo service, walked through from minitel-sim --screen's
// keyboard in tmux, with KORVAN on the same pty in a second window: at each
// step the letters and digits of the page minitel-sim shows must be those of
// the page on KORVAN's right half, row for row and column for column.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tmux_session.h"

namespace {

std::string Bin(const std::string& name) { return std::string(KORVAN_BINARY_DIR) + "/" + name; }

constexpr size_t kColumns = 40;
constexpr size_t kRows = 25;

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    out += c;
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Letters and digits are kept, every other cell reads as a space: the two
// programs show mosaics, downloaded characters, empty cells and the other
// cells of a double-size letter each in their own way.
char Normalise(char32_t c) {
  if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return static_cast<char>(c);
  if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) return '%';  // an accented letter
  return ' ';
}

std::string Normalise(const std::string& utf8) {
  std::string out;
  for (char32_t c : Decode(utf8)) out += Normalise(c);
  return out;
}

using Page = std::vector<std::string>;  // kRows rows of kColumns cells

// The page's rows from `column` on a captured screen. The connection mark at
// the end of the status row is left out: KORVAN draws its own there.
Page PageOf(const std::string& screen, size_t column) {
  Page page;
  std::istringstream in(screen);
  std::string line;
  while (page.size() < kRows) {
    if (!std::getline(in, line)) line.clear();
    const std::u32string cells = Decode(line);
    std::string row;
    for (size_t c = column; c < column + kColumns; ++c) row += c < cells.size() ? Normalise(cells[c]) : ' ';
    page.push_back(row);
  }
  page[0].replace(36, 4, "    ");
  return page;
}

bool Shows(const Page& page, const std::string& text) {
  const std::string wanted = Normalise(text);
  for (const std::string& row : page)
    if (row.find(wanted) != std::string::npos) return true;
  return false;
}

std::string Picture(const Page& page) {
  std::string out;
  for (size_t r = 0; r < page.size(); ++r) out += (r < 10 ? " " : "") + std::to_string(r) + "|" + page[r] + "|\n";
  return out;
}

class DemoWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (e2e::RunCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    if (access(Bin("src/korvan").c_str(), X_OK) != 0) GTEST_SKIP() << "korvan is not built";
    char pattern[] = "/tmp/demo-walk-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override {
    tmux_.reset();
    e2e::RunCommand("rm -rf " + dir_);
  }

  // minitel-sim offline in the first window, KORVAN on its pty in the
  // second, past its banner and done setting the Minitel up.
  ::testing::AssertionResult Start() {
    tmux_ = std::make_unique<e2e::TmuxSession>(
        80, 26,
        "sh -c " + e2e::Quote("LANG=C.UTF-8 LC_ALL=C.UTF-8 " + Bin("sim/minitel-sim") +
                              " --screen --start-offline 2>" + dir_ + "/stderr; sleep 60"));
    if (!tmux_->WaitFor("/dev/pts/")) return ::testing::AssertionFailure() << "no pty named\n" << tmux_->Screen();
    const std::string screen = tmux_->Screen();
    const size_t at = screen.find("/dev/pts/");
    const std::string path = screen.substr(at, screen.find_first_not_of("0123456789", at + 9) - at);
    tmux_->OpenWindow("korvan", "sh -c " + e2e::Quote("cd " + dir_ + " && KORVAN_COM1=" + path + " " +
                                                      Bin("src/korvan") + " /COM1; sleep 60"));
    if (!WaitOnKorvan("Tapez une touche pour continuer"))
      return ::testing::AssertionFailure() << "no banner\n" << tmux_->ScreenOf("korvan");
    tmux_->SendKeysTo("korvan", "Enter");
    if (!WaitOnKorvan("Automate: (L.----)"))
      return ::testing::AssertionFailure() << "no session\n" << tmux_->ScreenOf("korvan");
    return ::testing::AssertionSuccess();
  }

  bool WaitOnKorvan(const std::string& text) const {
    for (int i = 0; i < 200; ++i) {
      if (tmux_->ScreenOf("korvan").find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // A key (or keys) on the Minitel's keyboard, as tmux names them.
  void Press(const std::string& keys) const { tmux_->SendKeys(keys); }
  void Type(const std::string& text) const { tmux_->SendKeys("-l " + e2e::Quote(text)); }

  // Waits until the page on minitel-sim's screen is `ready`, KORVAN shows the
  // same letters and digits, and neither has changed since the last look.
  ::testing::AssertionResult Settle(const std::string& step, const std::function<bool(const Page&)>& ready) const {
    Page minitel, korvan, lastMinitel, lastKorvan;
    for (int i = 0; i < 200; ++i) {  // about 40 seconds: the longest page takes ten at 1200 bit/s
      minitel = PageOf(tmux_->Screen(), 0);
      korvan = PageOf(tmux_->ScreenOf("korvan"), kColumns);
      if (ready(minitel) && minitel == korvan && minitel == lastMinitel && korvan == lastKorvan)
        return ::testing::AssertionSuccess();
      lastMinitel = minitel;
      lastKorvan = korvan;
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return ::testing::AssertionFailure() << step << (ready(minitel) ? "" : " (never shown)") << "\nminitel-sim:\n"
                                         << Picture(minitel) << "KORVAN:\n" << Picture(korvan);
  }
  static std::function<bool(const Page&)> Showing(const std::string& text) {
    return [text](const Page& p) { return Shows(p, text); };
  }
  static std::function<bool(const Page&)> Showing(const std::string& text, const std::string& without) {
    return [text, without](const Page& p) { return Shows(p, text) && !Shows(p, without); };
  }

  std::unique_ptr<e2e::TmuxSession> tmux_;
  std::string dir_;
};

TEST_F(DemoWalk, EveryPageAsKorvanShowsIt) {
  ASSERT_TRUE(Start());

  // CONNEXION/FIN dials: the welcome page. ENVOI goes on to the menu.
  Press("F9");
  ASSERT_TRUE(Settle("welcome", Showing("Tapez SOMMAIRE")));
  Press("F1");
  ASSERT_TRUE(Settle("menu by ENVOI", Showing("Votre choix")));

  // The choice field: CORRECTION and ANNULATION clear it.
  auto choice = [](char c) { return [c](const Page& p) { return Shows(p, "Votre choix") && p[20][20] == c; }; };
  Type("4");
  ASSERT_TRUE(Settle("choice typed", choice('4')));
  Press("F7");
  ASSERT_TRUE(Settle("choice corrected", choice(' ')));
  Type("9");
  ASSERT_TRUE(Settle("choice typed again", choice('9')));
  Press("F5");
  ASSERT_TRUE(Settle("choice cancelled", choice(' ')));

  // Help, from the menu's choice 4 and from GUIDE; RETOUR goes back.
  Type("4");
  Press("F1");
  ASSERT_TRUE(Settle("help by choice 4", Showing("quitter le service")));
  Press("F2");
  ASSERT_TRUE(Settle("menu by RETOUR", Showing("Votre choix")));
  Press("F4");
  ASSERT_TRUE(Settle("help by GUIDE", Showing("quitter le service")));
  Press("F2");
  ASSERT_TRUE(Settle("menu again", Showing("Votre choix")));

  // The directory's form: ENVOI with no name, a name typed, corrected,
  // cancelled; SUITE and RETOUR between the fields; REPETITION.
  Type("1");
  Press("F1");
  ASSERT_TRUE(Settle("search form", Showing("champ suivant")));
  Press("F1");
  ASSERT_TRUE(Settle("a name is needed", Showing("Indiquez au moins un nom")));
  Type("dupontx");
  ASSERT_TRUE(Settle("name typed", Showing("dupontx")));
  Press("F7");
  ASSERT_TRUE(Settle("name corrected", Showing("dupont", "dupontx")));
  Press("F5");
  ASSERT_TRUE(Settle("name cancelled", Showing("Nom", "dupont")));
  Type("martin");
  Press("F8");
  Type("paris");
  ASSERT_TRUE(Settle("town typed", Showing("paris")));
  Press("F2");
  Press("F3");
  ASSERT_TRUE(Settle("form repeated", [](const Page& p) { return Shows(p, "martin") && Shows(p, "paris"); }));
  Press("F8");
  Press("F5");
  ASSERT_TRUE(Settle("town cancelled", Showing("martin", "paris")));

  // Results over two pages: SUITE, SUITE past the last, RETOUR twice.
  Press("F1");
  ASSERT_TRUE(Settle("results 1/2", Showing("MARTIN Claire", "Sophie")));
  Press("F8");
  ASSERT_TRUE(Settle("results 2/2", Showing("MARTIN Sophie")));
  Press("F8");
  ASSERT_TRUE(Settle("no page after the last", Showing("Derni")));
  Press("F2");
  ASSERT_TRUE(Settle("results 1/2 by RETOUR", Showing("MARTIN Claire", "Sophie")));
  Press("F2");
  ASSERT_TRUE(Settle("a new search", Showing("champ suivant", "MARTIN")));

  // No answer for a name, then the SOMMAIRE.
  Press("F5");
  Type("zorro");
  Press("F1");
  ASSERT_TRUE(Settle("no answer", Showing("Aucune r")));
  Press("F6");
  ASSERT_TRUE(Settle("menu by SOMMAIRE", Showing("Votre choix")));

  // The page in scroll mode rolls up on both; back in page mode after it.
  Type("2");
  Press("F1");
  ASSERT_TRUE(Settle("scroll page", Showing("SOMMAIRE menu", "Votre choix")));
  Press("F6");
  ASSERT_TRUE(Settle("menu after the scroll page", Showing("Votre choix")));

  // Downloaded characters.
  Type("3");
  Press("F1");
  ASSERT_TRUE(Settle("downloaded characters", Showing("un sourire, un Minitel")));

  // CONNEXION/FIN hangs up: what is typed now goes to the pty and is shown
  // by the Minitel itself. Pressed again, it dials the welcome page anew.
  Press("F9");
  Type("Au revoir");
  ASSERT_TRUE(Settle("typed offline", Showing("Au revoir")));
  Press("F9");
  ASSERT_TRUE(Settle("welcome after a new call", Showing("Tapez SOMMAIRE", "Au revoir")));

  Press("C-c");
}

}  // namespace
