// The box styles: which buttons a box shows, the least content width they need, and what Esc
// does. A style of 10 or more is the same style (minus 10) whose rectangle is remembered.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_text.h"

namespace talmor {

inline constexpr int kRememberStyle = 10;
inline constexpr int kMaxButtons = 3;

struct BoxStyleInfo {
  int button_count;
  std::array<ShortText, kMaxButtons> labels;  // in selection order N + 1, N + 2, N + 3
  int min_width;                              // 0: none
  bool escape_is_cancel_letter;               // Esc acts as the key A
};

// Style 0..5; any other value is taken as a style without buttons.
inline BoxStyleInfo StyleInfo(int style) {
  switch (style) {
    case 1:
      return {2, {"Valider"_t, "Annuler"_t, {}}, 17, true};
    case 2:
      return {2, {"Oui"_t, "Non"_t, {}}, 9, false};
    case 3:
      return {1, {"Valider"_t, {}, {}}, 9, false};
    case 4:
      return {1, {"Annuler"_t, {}, {}}, 9, true};
    case 5:
      return {3, {"Oui"_t, "Non"_t, "Annuler"_t}, 17, true};
    default:
      return {0, {}, 0, false};
  }
}

}  // namespace talmor
