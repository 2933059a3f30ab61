// Screenshots of a headless run: the displayed screen written as a PNG picture, with the glyphs
// of a console font read when the first picture is taken.
#pragma once

#include <optional>
#include <string>

#include "platform/frontends/headless/captured_screen.h"
#include "platform/frontends/headless/psf_font.h"
#include "platform/frontends/headless/screen_picture.h"

namespace talmor::headless {

// The VGA font of Debian's console-data package: the PC's own glyphs, all 256 of code page 437.
inline constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

struct PictureOptions {
  std::string font_path = kDefaultFontPath;
  Phosphor phosphor = Phosphor::kGreen;  // for a monochrome adapter
};

class Photographer {
 public:
  explicit Photographer(PictureOptions options) : options_(std::move(options)) {}

  // Writes the screen to `path`. "" when written, otherwise what went wrong.
  std::string Take(const CapturedScreen& screen, bool monochrome, const std::string& path);

 private:
  PictureOptions options_;
  std::optional<Cp437Font> font_;
  std::string font_error_;
};

}  // namespace talmor::headless
