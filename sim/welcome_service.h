// The service behind the simulated Minitel for now: a fixed welcome page,
// connected from the start. It ignores what the user types.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

// The videotex stream of the welcome page.
const std::string& WelcomePage();

}  // namespace sim
