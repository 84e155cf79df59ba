// The service setting checked at start by korvan and zumak --line: a bad
// address, an unknown name, a services file with a bad line or none at all
// each stop the program with status 2 and one line naming the fault, before
// any terminal or line is touched; a name from the services file is taken.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"
#include "support/temp_directory.h"

namespace korvan {
namespace {

struct Program {
  const char* name;
  const char* args;  // in the test's directory, which holds t.zmk
};

const Program kPrograms[] = {{"korvan", ""}, {"zumak", "--line t.zmk"}};

TEST(ServiceSetting, ABadOneStopsTheProgramAtStart) {
  TempDirectory dir;
  dir.Write("t.zmk", "PRINT('ok')\r\n");
  dir.Write("services", "MINIPAVI ws://localhost:8182/\nDEMO demo echo=minitel\n");
  dir.Write("bad", "MINIPAVI ws://localhost:8182/\nDEMO demo ping=10\n");
  const std::string good = "KORVAN_SERVICES=" + dir.path() + "/services ";
  struct Case {
    std::string env;
    std::string error;  // after "PROGRAM: "
  } const cases[] = {
      {good + "KORVAN_SERVICE=tcp:localhost", "KORVAN_SERVICE: 'tcp:localhost': a port number is missing"},
      {good + "KORVAN_SERVICE=tcp:h:99999", "KORVAN_SERVICE: 'tcp:h:99999': port 99999 is out of range (1 to 65535)"},
      {good + "KORVAN_SERVICE='ws://h/a b'", "KORVAN_SERVICE: 'ws://h/a b': a path has no spaces or control characters"},
      {good + "KORVAN_SIM_SERVICE=telnet:h:23", "KORVAN_SERVICE: 'telnet:h:23' names no service"},
      {good + "KORVAN_SERVICE=ANNUAIRE", "KORVAN_SERVICE: no service named 'ANNUAIRE' in " + dir.path() + "/services"},
      {"KORVAN_SERVICES=" + dir.path() + "/bad KORVAN_SERVICE=directory",
       dir.path() + "/bad:2: ping is for a WebSocket address (ws:// or wss://)"},
      {"KORVAN_SERVICES=" + dir.path() + "/none KORVAN_SERVICE=minipavi",
       "KORVAN_SERVICES: " + dir.path() + "/none: No such file or directory"},
  };
  for (const Program& p : kPrograms) {
    for (const Case& c : cases) {
      const ProgramRun r = RunProgram("cd '" + dir.path() + "' && env " + c.env + " " + KORVAN_BINARY_DIR + "/src/" +
                                          p.name + " " + p.args + " </dev/null",
                                      dir.path() + "/stderr");
      EXPECT_EQ(r.status, 2) << p.name << " " << c.env;
      EXPECT_EQ(r.err.rfind(std::string(p.name) + ": " + c.error, 0), 0u) << p.name << " " << c.env << ": " << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
      EXPECT_EQ(r.out, "") << p.name;
    }
  }
}

TEST(ServiceSetting, ANameFromTheServicesFileIsTaken) {
  TempDirectory dir;
  dir.Write("t.zmk", "PRINT('ok')\r\n");
  dir.Write("services", "# the built-in demo under a name of its own\nDemo-Local demo\n");
  const ProgramRun r = RunProgram("cd '" + dir.path() + "' && env KORVAN_SERVICES=" + dir.path() +
                                      "/services KORVAN_SERVICE=DEMO-LOCAL " + KORVAN_BINARY_DIR +
                                      "/src/zumak --line t.zmk",
                                  dir.path() + "/stderr");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ok\n");
}

}  // namespace
}  // namespace korvan
