// minitel-sim's command line: what each form gives, and the ones refused.
#include "sim/sim_options.h"

#include <getopt.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace sim {
namespace {

struct Parsed {
  SimCommand command;
  SimOptions options;
  std::string error;
};

Parsed Parse(std::initializer_list<const char*> args) {
  std::vector<std::string> words{"minitel-sim"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Parsed p;
  const int savedOpterr = opterr;
  opterr = 0;  // getopt's own messages are the program's, not the test's
  p.command = ParseSimOptions(static_cast<int>(words.size()), argv.data(), p.options, p.error);
  opterr = savedOpterr;
  return p;
}

TEST(SimOptions, TheDefaultsWithoutOptions) {
  const Parsed p = Parse({});
  ASSERT_EQ(p.command, SimCommand::Run);
  EXPECT_EQ(p.options.speed, 1200u);
  EXPECT_EQ(p.options.model, MinitelModel::Minitel1B);
  EXPECT_EQ(p.options.serviceName, "demo");
  EXPECT_EQ(p.options.capturePath, "");
  EXPECT_FALSE(p.options.verbose || p.options.screen || p.options.startOffline || p.options.ascii || p.options.grey);
}

TEST(SimOptions, EachOptionLongAndShort) {
  const Parsed l = Parse({"--speed", "4800", "--model", "2", "--service", "tcp:127.0.0.1:23", "--capture", "c.vdt",
                          "--verbose", "--screen", "--start-offline", "--ascii", "--grey"});
  const Parsed s = Parse({"-s", "4800", "-m2", "-Stcp:127.0.0.1:23", "-c", "c.vdt", "-vdoag"});
  for (const Parsed* p : {&l, &s}) {
    ASSERT_EQ(p->command, SimCommand::Run);
    EXPECT_EQ(p->options.speed, 4800u);
    EXPECT_EQ(p->options.model, MinitelModel::Minitel2);
    EXPECT_EQ(p->options.serviceName, "tcp:127.0.0.1:23");
    EXPECT_EQ(p->options.capturePath, "c.vdt");
    EXPECT_TRUE(p->options.verbose && p->options.screen && p->options.startOffline && p->options.ascii &&
                p->options.grey);
  }
}

TEST(SimOptions, WhatEachCommandLineAsksFor) {
  struct Case {
    std::initializer_list<const char*> args;
    SimCommand command;
  };
  const Case cases[] = {
      {{"--speed=9600", "--model", "2"}, SimCommand::Run},
      {{"-s", "300", "-m", "1B"}, SimCommand::Run},
      {{"-m", "1b"}, SimCommand::Run},
      {{"--help"}, SimCommand::Help},
      {{"-h", "--bogus"}, SimCommand::Help},  // read left to right: help first
      {{"--version"}, SimCommand::Version},
      {{"--bogus", "--help"}, SimCommand::Usage},
      {{"-x"}, SimCommand::Usage},
      {{"--speed", "2400"}, SimCommand::Usage},
      {{"--speed", "75"}, SimCommand::Usage},
      {{"--speed"}, SimCommand::Usage},
      {{"--model", "12"}, SimCommand::Usage},
      {{"extra"}, SimCommand::Usage},
      {{"--speed", "9600"}, SimCommand::Refused},
      {{"--model", "1b", "-s9600"}, SimCommand::Refused},
      {{"--no-modem", "--screen"}, SimCommand::Run},
      {{"-n", "-S", "demo"}, SimCommand::Refused},  // no line, so no service, even the default
      {{"--start-offline", "--no-modem"}, SimCommand::Refused},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    EXPECT_EQ(Parse(c.args).command, c.command) << line;
  }
  EXPECT_EQ(Parse({"--speed", "9600"}).error, "a Minitel 1B has no 9600 bit/s (use --model 2)");
  // Each fault named, for the one line on standard error.
  const struct {
    std::initializer_list<const char*> args;
    const char* error;
  } faults[] = {
      {{"--bogus"}, "unknown or incomplete option --bogus"},
      {{"-x"}, "unknown or incomplete option -x"},
      {{"--speed"}, "unknown or incomplete option --speed"},
      {{"--speed", "2400"}, "--speed takes 300, 1200, 4800 or 9600"},
      {{"--model", "12"}, "--model takes 1b or 2"},
      {{"extra"}, "unexpected argument extra"},
  };
  for (const auto& f : faults) EXPECT_EQ(Parse(f.args).error, f.error) << *f.args.begin();
  EXPECT_EQ(Parse({"-s", "9600", "-m", "2"}).options.speed, 9600u);
  EXPECT_TRUE(Parse({"-dn"}).options.noModem);
  EXPECT_FALSE(Parse({"-d"}).options.noModem);
  EXPECT_EQ(Parse({"-n", "--service=tcp:h:1"}).error, "--no-modem leaves the Minitel no service: drop --service");
}

}  // namespace
}  // namespace sim
