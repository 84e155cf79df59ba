// The directory page the modem shows on the Minitel while offline: a title,
// one numbered line per service of the services file, a prompt; and the
// choice typed on it (a number or a name, then Envoi or Connexion/Fin).
#pragma once

#include <cstdint>
#include <string>

#include "services/service_directory.h"

namespace modem {

// The services listed on the page; more are still chosen by their name.
constexpr int kListedServices = 15;
// The longest choice typed: a service's name fits the field.
constexpr size_t kChoiceWidth = 20;

class DirectoryPage {
 public:
  explicit DirectoryPage(const services::ServiceDirectory& directory) : directory_(directory) {}

  // The whole page, the cursor left in the choice's field (the Minitel's
  // local echo shows what is typed there). Also forgets what was typed.
  std::string Page();
  // One byte of the Minitel's keyboard. The service chosen once Envoi or
  // Connexion/Fin ends a choice that names one; else null, with what the
  // Minitel is to be sent in answer (a correction, a refusal) in `answer`.
  const services::ServiceEntry* Key(uint8_t value, std::string& answer);

 private:
  std::string EmptyField() const;
  const services::ServiceEntry* Choose(std::string& answer);

  const services::ServiceDirectory& directory_;
  std::string typed_;
  bool sep_ = false;
};

}  // namespace modem
