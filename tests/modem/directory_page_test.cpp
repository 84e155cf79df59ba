// The modem's directory page as the Minitel shows it (fed to a decoder), and
// the choice typed on it key by key: by number, by name, corrected, cancelled,
// refused.
#include "modem/directory_page.h"

#include <gtest/gtest.h>

#include <string>

#include "videotex/page_text.h"
#include "videotex/terminal_fixture.h"
#include "videotex/videotex_codes.h"

namespace modem {
namespace {

namespace key = korvan::vdt::key;

std::string Sep(uint8_t letter) { return std::string{static_cast<char>(korvan::vdt::kSep), static_cast<char>(letter)}; }

services::ServiceDirectory ThreeServices() {
  services::ServiceDirectory d;
  d.file = "services";
  for (const char* name : {"MINIPAVI", "Teletel", "maison-3"}) {
    services::ServiceEntry e;
    e.name = name;
    d.entries.push_back(e);
  }
  return d;
}

struct OnTheMinitel {
  services::ServiceDirectory directory = ThreeServices();
  DirectoryPage page{directory};
  korvan::test::Terminal term;

  OnTheMinitel() { term.Feed(page.Page()); }
  std::string Row(int row) { return korvan::PageLineText(term.t, static_cast<uint8_t>(row)).str(); }
  // Keys as the Minitel sends them, its local echo showing the characters;
  // the name of the service chosen, if any.
  std::string Type(const std::string& keys) {
    std::string chosen;
    for (size_t i = 0; i < keys.size(); ++i) {
      const uint8_t b = static_cast<uint8_t>(keys[i]);
      const bool sepKey = b == korvan::vdt::kSep || (i > 0 && static_cast<uint8_t>(keys[i - 1]) == korvan::vdt::kSep);
      if (!sepKey) term.Feed(std::string(1, keys[i]));
      std::string answer;
      if (const services::ServiceEntry* e = page.Key(b, answer)) chosen = e->name;
      term.Feed(answer);
    }
    return chosen;
  }
};

TEST(DirectoryPage, ListsTheServicesNumberedWithAPrompt) {
  OnTheMinitel m;
  EXPECT_NE(m.Row(2).find("SERVICES"), std::string::npos) << m.Row(2);
  EXPECT_EQ(m.Row(5), " 1 MINIPAVI");
  EXPECT_EQ(m.Row(6), " 2 Teletel");
  EXPECT_EQ(m.Row(7), " 3 maison-3");
  EXPECT_EQ(m.Row(8), "");
  EXPECT_EQ(m.Row(22), " Choix :");
  EXPECT_EQ(m.term.t.cursorRow, 22);
  EXPECT_EQ(m.term.t.cursorColumn, 8);
}

TEST(DirectoryPage, ListsNoMoreServicesThanItsRowsHold) {
  services::ServiceDirectory d;
  for (int i = 1; i <= 20; ++i) {
    services::ServiceEntry e;
    e.name = "S" + std::to_string(i);
    d.entries.push_back(e);
  }
  DirectoryPage page(d);
  korvan::test::Terminal term;
  term.Feed(page.Page());
  EXPECT_EQ(korvan::PageLineText(term.t, 5 + kListedServices - 1).str(), " 15 S15");
  EXPECT_EQ(korvan::PageLineText(term.t, 5 + kListedServices).str(), "");
  std::string answer;
  for (char c : std::string("S20")) page.Key(static_cast<uint8_t>(c), answer);
  page.Key(korvan::vdt::kSep, answer);
  const services::ServiceEntry* e = page.Key(key::kEnvoi, answer);
  ASSERT_NE(e, nullptr) << "one not listed is still chosen by its name";
  EXPECT_EQ(e->name, "S20");
}

TEST(DirectoryPage, ChoosesByNumberOrByNameWithEnvoiOrConnexionFin) {
  const struct {
    const char* what;
    std::string keys;
    const char* chosen;
  } cases[] = {
      {"a number, Envoi", "2" + Sep(key::kEnvoi), "Teletel"},
      {"a number, Connexion/Fin", "3" + Sep(key::kConnexionFin), "maison-3"},
      {"a name in any case", "minipavi" + Sep(key::kEnvoi), "MINIPAVI"},
      {"a name with a digit", "MAISON-3" + Sep(key::kConnexionFin), "maison-3"},
      {"corrected", "MINIPAVX" + Sep(key::kCorrection) + "I" + Sep(key::kEnvoi), "MINIPAVI"},
      {"cancelled, then typed again", "TELE" + Sep(key::kAnnulation) + "1" + Sep(key::kEnvoi), "MINIPAVI"},
      {"other keys change nothing", "2" + Sep(key::kSuite) + Sep(key::kEnvoi), "Teletel"},
      {"nothing until Envoi", "2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OnTheMinitel m;
    EXPECT_EQ(m.Type(c.keys), c.chosen);
  }
}

TEST(DirectoryPage, ABadChoiceIsSaidAndTheFieldEmptiedForAnother) {
  const struct {
    std::string keys;
    const char* said;
  } cases[] = {
      {"4" + Sep(key::kEnvoi), " Aucun service 4"},
      {"0" + Sep(key::kEnvoi), " Aucun service 0"},
      {"nosuch" + Sep(key::kConnexionFin), " Aucun service nosuch"},
      {Sep(key::kEnvoi), " Tapez un num\x82ro ou un nom"},
      {"X" + Sep(key::kCorrection) + Sep(key::kEnvoi), " Tapez un num\x82ro ou un nom"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    OnTheMinitel m;
    EXPECT_EQ(m.Type(c.keys), "");
    EXPECT_EQ(m.Row(23), c.said);
    EXPECT_EQ(m.Row(22), " Choix :") << "the field emptied";
    EXPECT_EQ(m.term.t.cursorColumn, 8);
    EXPECT_EQ(m.Type("2" + Sep(key::kEnvoi)), "Teletel") << "what was typed before is forgotten";
  }
}

}  // namespace
}  // namespace modem
