/*
 * Passes a topic key, cut to 80 characters, to ShowManual.
 */
#include "manual/help_entry.h"

#include "manual/page_viewer.h"

namespace talmor {

void ShowHelpTopic(const ShortText& key) {
  ShowManual(key.Sub(1, 80));
}

}  // namespace talmor
