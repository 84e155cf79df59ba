// The services file: the lines it takes and what each setting gives, every
// bad line named by its file and number, where the file is looked for, and
// what a service setting chooses with it.
#include "services/service_directory.h"

#include <gtest/gtest.h>

#include <string>

#include "services/service_choice.h"
#include "support/temp_directory.h"

namespace services {
namespace {

using Kind = ServiceAddress::Kind;

TEST(ServiceDirectory, EachLineIsAServiceWithItsSettings) {
  const std::string text =
      "# the services this Minitel may reach\r\n"
      "\n"
      "MiniPavi  ws://localhost:8182/  echo=minitel cnxfin=service   # the gateway\r\n"
      "\tteletel\ttcp:127.0.0.1:3615\n"
      "   # a comment after blanks\n"
      "ANNU-2 wss://example.org/ws PROTOCOL=videotex.v1 Ping=30 ECHO=Service CNXFIN=HANGUP\n"
      "demo_local demo";  // the last line without its end
  ServiceDirectory d;
  std::string message;
  ASSERT_EQ(ReadServiceDirectory(text, "services", d, message), DirectoryError::None) << message;
  // Of the seven lines, the comment line, the blank line and the comment after blanks give no
  // entry, which leaves four services.
  ASSERT_EQ(d.entries.size(), 4u);
  struct Want {
    const char* name;
    Kind kind;
    EchoBy echo;
    CnxFinDoes cnxfin;
    const char* protocol;
    uint32_t ping;
    int line;
  } const wants[] = {
      {"MiniPavi", Kind::WebSocket, EchoBy::Minitel, CnxFinDoes::Service, "", 0, 3},
      {"teletel", Kind::Tcp, EchoBy::Service, CnxFinDoes::Hangup, "", 0, 4},
      {"ANNU-2", Kind::WebSocket, EchoBy::Service, CnxFinDoes::Hangup, "videotex.v1", 30, 6},
      {"demo_local", Kind::Demo, EchoBy::Service, CnxFinDoes::Hangup, "", 0, 7},
  };
  // Rows follow file order. Absent settings give echo Service, cnxfin Hangup, an empty protocol
  // and ping 0. Keys and values match without regard to case, as ANNU-2's PROTOCOL, Ping,
  // ECHO=Service and CNXFIN=HANGUP show.
  for (size_t i = 0; i < d.entries.size(); ++i) {
    const ServiceEntry& e = d.entries[i];
    const Want& w = wants[i];
    EXPECT_EQ(e.name, w.name);
    EXPECT_EQ(e.address.kind, w.kind) << w.name;
    EXPECT_EQ(e.echo, w.echo) << w.name;
    EXPECT_EQ(e.cnxfin, w.cnxfin) << w.name;
    EXPECT_EQ(e.link.protocol, w.protocol) << w.name;
    EXPECT_EQ(e.link.pingSeconds, w.ping) << w.name;
    EXPECT_EQ(e.line, w.line) << w.name;
  }
  EXPECT_EQ(d.entries[0].addressText, "ws://localhost:8182/");
  EXPECT_EQ(d.entries[1].address.port, 3615);
  // Names are found without regard to case.
  EXPECT_EQ(d.Find("MINIPAVI"), &d.entries[0]);
  EXPECT_EQ(d.Find("annu-2"), &d.entries[2]);
  // Only a whole name matches, so a prefix such as "annu" finds nothing.
  EXPECT_EQ(d.Find("annu"), nullptr);
  // On the directory page, a line's number or a name chooses.
  struct Choice {
    const char* typed;
    // nullptr means the typed text chooses nothing.
    const ServiceEntry* chosen;
  } const choices[] = {
      {"1", &d.entries[0]}, {"4", &d.entries[3]}, {"04", &d.entries[3]}, {"0", nullptr},
      {"5", nullptr},       {"99999", nullptr},   {"", nullptr},         {"Teletel", &d.entries[1]},
      {"2 ", nullptr},
  };
  // A number is a 1-based position among the entries, and leading zeros are allowed, so "04" is
  // the fourth. Zero, 5 with four entries, an overlong number and the empty text choose nothing.
  // "2 " with its trailing space is neither a number nor a name.
  for (const Choice& c : choices) EXPECT_EQ(d.Choose(c.typed), c.chosen) << "'" << c.typed << "'";
}

TEST(ServiceDirectory, ABadLineIsNamedByItsFileAndNumber) {
  struct Case {
    const char* line;
    const char* why;
  } const cases[] = {
      {"MINIPAVI", "'MINIPAVI' has no address"},
      {"3615 tcp:h:23", "'3615' is no service name (letters, digits, '-' and '_', not all digits)"},
      {"mini.pavi tcp:h:23", "'mini.pavi' is no service name"},
      {"caf\xc3\xa9 tcp:h:23", "is no service name"},
      {"directory tcp:h:23", "'directory' names the directory itself, not a service"},
      {"DIRECTORY tcp:h:23", "'directory' names the directory itself"},
      {"A tcp:localhost", "'tcp:localhost': a port number is missing"},
      {"A tcp:h:99999", "'tcp:h:99999': port 99999 is out of range (1 to 65535)"},
      {"A http://h/", "'http://h/' names no service"},
      {"A ws://h/ echo", "'echo' is no KEY=VALUE setting"},
      {"A ws://h/ colour=blue", "unknown key 'colour' (echo, cnxfin, protocol or ping)"},
      {"A ws://h/ echo=both", "echo is service or minitel, not 'both'"},
      {"A ws://h/ echo=", "echo is service or minitel, not ''"},
      {"A ws://h/ cnxfin=redial", "cnxfin is hangup or service, not 'redial'"},
      {"A ws://h/ echo=minitel echo=service", "echo is given twice"},
      {"A ws://h/ protocol=", "protocol needs a name"},
      {"A ws://h/ protocol=a,b", "'a,b' is no subprotocol name"},
      {"A ws://h/ protocol=a\"b", "is no subprotocol name"},
      {"A tcp:h:23 protocol=vdt", "protocol is for a WebSocket address (ws:// or wss://)"},
      {"A ws://h/ ping=-1", "ping is a number of seconds from 0 to 3600, not '-1'"},
      {"A ws://h/ ping=3601", "ping is a number of seconds from 0 to 3600, not '3601'"},
      {"A ws://h/ ping=99999999999", "not '99999999999'"},
      {"A ws://h/ ping=1.5", "not '1.5'"},
      {"A ws://h/ ping=", "not ''"},
      {"A demo ping=10", "ping is for a WebSocket address"},
      {"first tcp:h:1", "'first' is already the service of line 2"},
  };
  for (const Case& c : cases) {
    // Two good lines before it, the second the one a repeated name meets.
    const std::string text = std::string("# mine\nFIRST tcp:h:1\n") + c.line + "\nB tcp:h:2\n";
    ServiceDirectory d;
    d.entries.resize(1);  // left as it was on failure
    std::string message;
    // The file name given here is the one the message must begin with.
    EXPECT_EQ(ReadServiceDirectory(text, "/etc/korvan/services", d, message), DirectoryError::BadLine) << c.line;
    const std::string where = "/etc/korvan/services:3: ";
    // rfind(where, 0) == 0 tests that message starts with where.
    EXPECT_EQ(message.rfind(where, 0), 0u) << c.line << " gave: " << message;
    // Searching from where.size() requires the reason to follow the prefix. The expected text may
    // be only part of the reason.
    EXPECT_NE(message.find(c.why, where.size()), std::string::npos) << c.line << " gave: " << message;
    // Together with the resize above, this shows a failed read leaves the directory as it was.
    EXPECT_EQ(d.entries.size(), 1u) << c.line;
  }
}

// An all-digit name is refused, yet a name that only starts with digits is taken ("3615SNCF",
// "0x"). "directory" is refused in any case, but "directory2" is accepted. A lone non-ASCII byte
// is refused.
TEST(ServiceDirectory, ANameIsLettersDigitsDashesAndUnderscores) {
  for (const char* good : {"A", "minipavi", "3615SNCF", "a-b_c", "_", "0x", "directory2"})
    EXPECT_TRUE(IsServiceName(good)) << good;
  for (const char* bad : {"", "3615", "0", "directory", "Directory", "a b", "a:b", "a/b", "a.b", "\xe9"})
    EXPECT_FALSE(IsServiceName(bad)) << bad;
}

// A scratch tree standing for the user's and the system's configuration.
struct ServicesFiles : ::testing::Test {
  korvan::TempDirectory dir;
  ServicesPlaces places;
  // This is initialised after dir only because it is declared after it; moving it above dir would
  // read a TempDirectory not yet constructed.
  std::string root = dir.path();

  // Both searched places lie inside the scratch tree, so each test controls which files exist.
  ServicesFiles() {
    places.home = root + "/home";
    places.systemFile = root + "/etc/korvan/services";
  }
  // A file holding one service, `name`, as the only line.
  void Holds(const std::string& relative, const std::string& name) { dir.Write(relative, name + " demo\n"); }
  // Each outcome is folded into one string. An error gives "error: " plus the message, an empty
  // file gives "(empty) " plus its full path, and otherwise the result is the first entry's name
  // with the file path relative to root, such as "SYSTEM from /etc/korvan/services".
  std::string Loaded() {
    ServiceDirectory d;
    std::string message;
    if (LoadServiceDirectory(places, d, message) != DirectoryError::None) return "error: " + message;
    return d.entries.empty() ? "(empty) " + d.file : d.entries[0].name + " from " + d.file.substr(root.size());
  }
};

TEST_F(ServicesFiles, TheFirstFileFoundIsRead) {
  Holds("etc/korvan/services", "SYSTEM");
  EXPECT_EQ(Loaded(), "SYSTEM from /etc/korvan/services");
  Holds("home/.config/korvan/services", "HOME");
  EXPECT_EQ(Loaded(), "HOME from /home/.config/korvan/services");
  // XDG_CONFIG_HOME, when it is absolute, stands for ~/.config.
  places.xdgConfigHome = root + "/xdg";
  // With xdgConfigHome absolute, the home .config file is no longer looked at. Because the xdg
  // directory is still empty, the search falls through to the system file.
  EXPECT_EQ(Loaded(), "SYSTEM from /etc/korvan/services");
  Holds("xdg/korvan/services", "XDG");
  EXPECT_EQ(Loaded(), "XDG from /xdg/korvan/services");
  places.xdgConfigHome = "relative/xdg";
  // A relative XDG_CONFIG_HOME is passed over, so ~/.config counts again.
  EXPECT_EQ(Loaded(), "HOME from /home/.config/korvan/services");
  // KORVAN_SERVICES alone, when it is set.
  Holds("mine", "MINE");
  places.servicesVariable = root + "/mine";
  EXPECT_EQ(Loaded(), "MINE from /mine");
}

TEST_F(ServicesFiles, NoFileOrOneThatCannotBeRead) {
  // With nothing present, the message lists the paths tried, home first and then system.
  EXPECT_EQ(Loaded(), "error: no services file (looked for " + root + "/home/.config/korvan/services " + root +
                          "/etc/korvan/services)");
  // KORVAN_SERVICES naming nothing is not passed over for another file.
  Holds("etc/korvan/services", "SYSTEM");
  places.servicesVariable = root + "/missing";
  // The message ends with the system's text for the failed open.
  EXPECT_EQ(Loaded(), "error: KORVAN_SERVICES: " + root + "/missing: No such file or directory");
  places.servicesVariable = root + "/etc/korvan";
  // A directory named by the variable is refused rather than read.
  EXPECT_EQ(Loaded(), "error: " + root + "/etc/korvan: not a regular file");
  dir.Write("empty", "");
  places.servicesVariable = root + "/empty";
  // An empty file is no error: it yields zero entries, and d.file still names it.
  EXPECT_EQ(Loaded(), "(empty) " + root + "/empty");
}

// Address forms are taken as given and load no directory (0 entries). A name, matched without
// regard to case, and "directory" in any case both load the file's two entries.
TEST_F(ServicesFiles, ASettingChoosesAnAddressANameOrTheDirectory) {
  dir.Write("etc/korvan/services", "MiniPavi ws://localhost:8182/ echo=minitel\nTELETEL tcp:localhost:3615\n");
  struct Case {
    const char* setting;
    ServiceChoice::Kind kind;
    const char* address;  // the chosen service's, empty for the directory
    const char* name;
  } const cases[] = {
      {"tcp:localhost:23", ServiceChoice::Kind::Address, "tcp:localhost:23", ""},
      {"demo", ServiceChoice::Kind::Address, "demo", ""},
      {"wss://example.org/ws", ServiceChoice::Kind::Address, "wss://example.org:443/ws", ""},
      {"minipavi", ServiceChoice::Kind::Named, "ws://localhost:8182/", "MiniPavi"},
      {"Teletel", ServiceChoice::Kind::Named, "tcp:localhost:3615", "TELETEL"},
      {"directory", ServiceChoice::Kind::Directory, "", ""},
      {"DIRECTORY", ServiceChoice::Kind::Directory, "", ""},
  };
  for (const Case& c : cases) {
    ServiceChoice choice;
    std::string error;
    ASSERT_TRUE(ChooseService(c.setting, "KORVAN_SERVICE", places, choice, error)) << c.setting << ": " << error;
    EXPECT_EQ(choice.kind, c.kind) << c.setting;
    EXPECT_EQ(choice.service.name, c.name) << c.setting;
    if (c.kind != ServiceChoice::Kind::Directory) {
      // A directory choice holds no service, so it has no address to compare.
      EXPECT_EQ(choice.service.address.Name(), c.address) << c.setting;
    }
    EXPECT_EQ(choice.directory.entries.size(), c.kind == ServiceChoice::Kind::Address ? 0u : 2u) << c.setting;
  }
  ServiceChoice choice;
  std::string error;
  // A named choice carries the entry's own settings, here echo=minitel from the file.
  ASSERT_TRUE(ChooseService("MINIPAVI", "KORVAN_SERVICE", places, choice, error));
  EXPECT_EQ(choice.service.echo, EchoBy::Minitel);
}

// Each error starts with the variable name passed as ChooseService's second argument.
TEST_F(ServicesFiles, ASettingThatNamesNoServiceIsRefusedNamingIt) {
  dir.Write("etc/korvan/services", "MINIPAVI ws://localhost:8182/\n");
  const std::string file = root + "/etc/korvan/services";
  struct Case {
    const char* setting;
    std::string error;
  } const cases[] = {
      {"tcp:localhost", "KORVAN_SERVICE: 'tcp:localhost': a port number is missing"},
      {"tcp:h:99999", "KORVAN_SERVICE: 'tcp:h:99999': port 99999 is out of range (1 to 65535)"},
      {"ws://h/a b", "KORVAN_SERVICE: 'ws://h/a b': a path has no spaces or control characters"},
      {"ws://exa mple.org/", "KORVAN_SERVICE: 'ws://exa mple.org/': 'exa mple.org' is no host name"},
      {"ANNUAIRE", "KORVAN_SERVICE: no service named 'ANNUAIRE' in " + file},
      {"3615", "KORVAN_SERVICE: '3615' names no service (a name from the services file, directory, demo, "
               "tcp:HOST:PORT, ws://HOST:PORT/PATH or wss://HOST:PORT/PATH)"},
      {"mini pavi", "KORVAN_SERVICE: 'mini pavi' names no service"},
  };
  for (const Case& c : cases) {
    ServiceChoice choice;
    std::string error;
    EXPECT_FALSE(ChooseService(c.setting, "KORVAN_SERVICE", places, choice, error)) << c.setting;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.setting << " gave: " << error;
  }
  // The directory is needed for a name and for itself, and a bad line is
  // named where it is; an address needs none.
  dir.Write("etc/korvan/services", "MINIPAVI ws://localhost:8182/\nBAD\n");
  // Both settings must read the file. The bad line's error comes back exactly as the reader gives
  // it, without the KORVAN_SERVICE prefix.
  for (const char* setting : {"MINIPAVI", "directory"}) {
    ServiceChoice choice;
    std::string error;
    EXPECT_FALSE(ChooseService(setting, "KORVAN_SERVICE", places, choice, error));
    EXPECT_EQ(error, file + ":2: 'BAD' has no address") << setting;
  }
  // With no file, "directory" fails, yet an address still succeeds because it reads no file.
  std::filesystem::remove(file);
  ServiceChoice choice;
  std::string error;
  EXPECT_FALSE(ChooseService("directory", "KORVAN_SERVICE", places, choice, error));
  EXPECT_EQ(error.rfind("KORVAN_SERVICE: no services file (looked for ", 0), 0u) << error;
  EXPECT_TRUE(ChooseService("tcp:localhost:3615", "KORVAN_SERVICE", places, choice, error)) << error;
}

}  // namespace
}  // namespace services
