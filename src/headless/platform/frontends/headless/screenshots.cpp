/*
 * Draws the screen with a font and writes it as a PNG. The first call loads and converts the font;
 * that font, or the reason it failed, is kept, so later calls do not read the file again.
 */
#include "platform/frontends/headless/screenshots.h"

#include "platform/frontends/headless/png_file.h"

namespace talmor::headless {

std::string Photographer::Take(const CapturedScreen& screen, bool monochrome,
                               const std::string& path) {
  if (!font_ && font_error_.empty()) {
    std::string error;
    // Loading and converting share `error`, so the first step that fails explains itself.
    if (const std::optional<PsfFont> psf = LoadPsfFont(options_.font_path, error)) {
      font_ = MakeCp437Font(*psf, error);
    }
    if (!font_) {
      font_error_ = error;
      if (options_.font_path == kDefaultFontPath) {
        font_error_ += " (the Debian package console-data installs it; --font names another)";
      }
    }
  }
  if (!font_) return "no screenshot '" + path + "': " + font_error_;
  return WritePng(DrawScreen(screen, *font_, {monochrome, options_.phosphor}), path);
}

}  // namespace talmor::headless
