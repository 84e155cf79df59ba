// A fresh terminal with its page and DRCS store, fed byte streams the tests
// compose, after the opening sequence of a session.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "videotex/decoder.h"
#include "videotex/page_model.h"

namespace korvan::test {

struct Terminal {
  PageBuffer page{};
  DrcsStore drcs{};
  VideotexTerminal t{};

  explicit Terminal(bool withDrcs = true, bool open = true) {
    InitPageBuffer(&page);
    InitDrcsBuffer(&drcs);
    InitTerminal(t, &page, withDrcs ? &drcs : nullptr);
    if (open) Feed(std::string_view(reinterpret_cast<const char*>(kOpeningSequence),
                                    sizeof(kOpeningSequence)));
  }

  // Feeds the bytes; returns every event code reported, in order (0s left out).
  std::vector<uint8_t> Feed(std::string_view bytes) {
    std::vector<uint8_t> events;
    for (char c : bytes) {
      const uint8_t e = FeedByte(t, static_cast<uint8_t>(c));
      if (e != 0) events.push_back(e);
    }
    return events;
  }

  // A packed cell's attributes are unaligned: checks compare a copy,
  // uint16_t{cell.attributes}, never bind a reference to the field.
  const PageCell& Cell(int column, int row) const { return page.cells[row][column]; }
};

}  // namespace korvan::test
