// Pictures written as PNG files (with libpng).
#pragma once

#include <string>

#include "platform/frontends/headless/screen_picture.h"

namespace talmor::headless {

// Writes the picture as an 8-bit RGB PNG. "" when it was written, otherwise what went wrong.
std::string WritePng(const Picture& picture, const std::string& path);

}  // namespace talmor::headless
