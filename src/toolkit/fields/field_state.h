// The field editor's globals: the results and settings of number fields and the abandon code of
// the last field.
#pragma once

#include <cstdint>

#include "base/run_state.h"
#include "base/short_text.h"

namespace talmor {

// Shown in front of a number field's text; set by the caller before ReadNumberField.
inline ShortText FieldLabel;
TALMOR_RESET_EACH_RUN(FieldLabel);
// What the last ReadNumberField read: its text, the number in it, and that number rounded (a
// half to the even neighbour) and held to +-2000000000.
inline ShortText FieldText;
TALMOR_RESET_EACH_RUN(FieldText);
inline double FieldValue = 0;
TALMOR_RESET_EACH_RUN(FieldValue);
inline std::int32_t FieldInteger = 0;
TALMOR_RESET_EACH_RUN(FieldInteger);
// The entry mode ReadNumberField gives the editor (1: the first key replaces the value); back to
// 1 after every ReadNumberField.
inline std::uint16_t FieldReplaceFirst = 1;
TALMOR_RESET_EACH_RUN(FieldReplaceFirst);
// 0 when the last field was validated, 27 for Esc or "Annuler", 68 for F10.
inline std::uint8_t FieldAbandonCode = 0;
TALMOR_RESET_EACH_RUN(FieldAbandonCode);

inline constexpr std::uint8_t kAbandonEsc = 27;
inline constexpr std::uint8_t kAbandonF10 = 68;

}  // namespace talmor
