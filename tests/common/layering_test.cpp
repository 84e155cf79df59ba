// The folders' dependencies point one way: each room includes only the rooms
// below it, so that nothing below the shell can reach it and no two rooms
// import each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each room and the rooms it may include (by the first folder of the path).
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"common", {}},
    {"platform", {"common"}},
    {"screen", {"common", "platform"}},
    {"serial", {"common", "platform"}},
    {"videotex", {"common", "platform", "screen"}},
    {"script", {"common", "platform"}},
    {"settings", {"common", "platform"}},
    {"services", {"common", "platform", "videotex"}},
    {"modem", {"common", "platform", "videotex", "services"}},
    {"picture", {"common", "platform", "videotex"}},
    {"line", {"common", "platform", "serial", "videotex", "script", "settings", "services"}},
    {"minitel", {"common", "platform", "serial", "videotex", "script", "line"}},
    {"shell", {"common", "platform", "screen", "serial", "videotex", "script", "settings", "line", "minitel"}},
    {"zumak_cli",
     {"common", "platform", "serial", "videotex", "script", "settings", "line", "minitel", "sim", "modem", "services"}},
    {"sim", {"common", "platform", "serial", "videotex", "services", "modem"}},
    {"vdt_send", {"common", "platform", "serial", "videotex", "settings", "line"}},
};

// The room of a source file: its folder under src/ (or sim/); the programs'
// entry points at the top of src/ may use every room.
std::string RoomOf(const fs::path& file, const fs::path& root) {
  const fs::path relative = fs::relative(file, root);
  const std::string first = relative.begin()->string();
  if (first == "sim") return "sim";
  const fs::path inSrc = fs::relative(file, root / "src");
  return std::distance(inSrc.begin(), inSrc.end()) > 1 ? inSrc.begin()->string() : "";
}

// The room named by a project include ("room/file.h"), empty for any other line.
std::string IncludedRoom(const std::string& line) {
  const std::string head = "#include \"";
  if (line.rfind(head, 0) != 0) return "";
  const std::size_t slash = line.find('/', head.size());
  if (slash == std::string::npos) return "";
  const std::string room = line.substr(head.size(), slash - head.size());
  const bool word = !room.empty() && room.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
  return word ? room : "";
}

TEST(Layering, EachRoomIncludesOnlyTheRoomsBelowIt) {
  const fs::path root = KORVAN_SOURCE_DIR;
  std::map<std::string, std::set<std::string>> found;
  for (const fs::path& top : {root / "src", root / "sim"}) {
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string room = RoomOf(entry.path(), root);
      if (room.empty()) continue;
      ASSERT_TRUE(kAllowed.count(room)) << "a room the table does not know: " << room;
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) {
        const std::string included = IncludedRoom(line);
        if (included.empty() || included == room) continue;
        EXPECT_TRUE(kAllowed.at(room).count(included)) << entry.path() << " includes " << line;
        found[room].insert(included);
      }
    }
  }
  // The table itself has no cycle: a room never reaches itself.
  for (const auto& [room, below] : kAllowed) {
    std::set<std::string> reached(below.begin(), below.end());
    for (bool grew = true; grew;) {
      grew = false;
      for (const std::string& r : std::set<std::string>(reached))
        for (const std::string& next : kAllowed.at(r)) grew = reached.insert(next).second || grew;
    }
    EXPECT_FALSE(reached.count(room)) << room << " depends on itself";
  }
  EXPECT_FALSE(found.empty());
}

}  // namespace
