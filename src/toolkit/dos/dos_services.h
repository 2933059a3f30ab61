// The DOS services as a whole: their globals' program-start values.
#pragma once

namespace talmor {

// DosErrorCode 0, the start-up directories empty, no substituted drive remembered, the random
// generator's seed 0.
void ResetDosServices();

}  // namespace talmor
