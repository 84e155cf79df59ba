// The directory page: composed with the page builder, and the choice read
// key by key as the Minitel's keyboard sends it.
#include "modem/directory_page.h"

#include "services/page_builder.h"
#include "videotex/videotex_codes.h"

namespace modem {
namespace {

using services::PageBuilder;
namespace key = korvan::vdt::key;

constexpr int kTitleRow = 2;
constexpr int kFirstServiceRow = 5;
constexpr int kPromptRow = 22;
constexpr int kFieldColumn = 8;
constexpr int kNoticeRow = 23;

}  // namespace

std::string DirectoryPage::EmptyField() const {
  PageBuilder b;
  b.At(kPromptRow, kFieldColumn).ClearToEndOfRow().At(kPromptRow, kFieldColumn).ShowCursor(true);
  return b.bytes();
}

std::string DirectoryPage::Page() {
  typed_.clear();
  sep_ = false;
  PageBuilder b;
  b.Clear().At(kTitleRow, 1).Size(services::CharSize::DoubleHeight).Text("SERVICES").Size(services::CharSize::Normal);
  int row = kFirstServiceRow;
  for (size_t i = 0; i < directory_.entries.size() && row < kFirstServiceRow + kListedServices; ++i, ++row)
    b.At(row, 1).Text(std::to_string(i + 1) + " " + directory_.entries[i].name);
  // 0x82: é in CP437.
  b.At(kPromptRow - 1, 1).Text("Num\x82ro ou nom, puis Envoi");
  b.At(kPromptRow, 1).Text("Choix :");
  return b.bytes() + EmptyField();
}

const services::ServiceEntry* DirectoryPage::Choose(std::string& answer) {
  const services::ServiceEntry* chosen = directory_.Choose(typed_);
  if (chosen) return chosen;
  PageBuilder b;
  b.At(kNoticeRow, 1).Text(typed_.empty() ? "Tapez un num\x82ro ou un nom" : "Aucun service " + typed_);
  b.ClearToEndOfRow();
  answer = b.bytes() + EmptyField();
  typed_.clear();
  return nullptr;
}

const services::ServiceEntry* DirectoryPage::Key(uint8_t value, std::string& answer) {
  answer.clear();
  if (sep_) {
    sep_ = false;
    switch (value) {
      case key::kEnvoi:
      case key::kConnexionFin: return Choose(answer);
      case key::kCorrection:
        if (!typed_.empty()) {
          typed_.pop_back();
          answer = "\x08 \x08";
        }
        return nullptr;
      case key::kAnnulation:
        typed_.clear();
        answer = EmptyField();
        return nullptr;
      default: return nullptr;  // the other keys choose nothing
    }
  }
  if (value == korvan::vdt::kSep) {
    sep_ = true;
  } else if (value > 0x20 && value < 0x7F && typed_.size() < kChoiceWidth) {
    typed_ += static_cast<char>(value);
  }
  return nullptr;
}

}  // namespace modem
