// The welcome page as a videotex stream: clear, positioned rows, a
// double-height title, accents through SS2.
#include "sim/welcome_service.h"

namespace sim {

const std::string& WelcomePage() {
  static const std::string page =
      "\x0c"                                  // clear the page
      "\x1f\x43\x4b\x1b\x4d\x1b\x46"          // row 3, column 11, double height, cyan
      "BIENVENUE"
      "\x1f\x46\x45\x1b\x47"                  // row 6, column 5, white
      "Service de d\x19\x42" "emonstration"   // d-e acute-monstration
      "\x1f\x48\x45"
      "du compagnon Minitel KORVAN"
      "\x1f\x4c\x45\x1b\x43"                  // row 12, yellow
      "Connexion \x19\x42" "etablie."
      "\x1f\x58\x41\x1b\x5d"                  // row 24: inverse video
      " Tapez sur Sommaire "
      "\x0a";
  return page;
}

}  // namespace sim
