// The two ways into the manual from menus and fields: the manual at one topic (F1) and the list
// of all topics (Ctrl-F1). The caller saves the screen before and restores it after.
#pragma once

#include "base/short_text.h"
#include "manual/topic_list.h"  // HelpTopics: the numbered list of the manual's topics

namespace talmor {

// The manual at the topic that carries this key (cut to 80 characters); the empty key shows the
// whole manual.
void ShowHelpTopic(const ShortText& key);

}  // namespace talmor
