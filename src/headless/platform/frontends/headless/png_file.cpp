#include "platform/frontends/headless/png_file.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/frontends/headless/picture_libraries.h"

namespace talmor::headless {

namespace {

// libpng reports a failure by calling this, and the writer leaves through longjmp.
void OnPngError(png_structp png, png_const_charp message) {
  std::string unused;  // loaded already: the struct that fails was made by the library
  const PictureLibraries& libraries = *LoadPictureLibraries(unused);
  auto* error = static_cast<std::string*>(libraries.get_error_ptr(png));
  *error = message;
  libraries.long_jump(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Everything that crosses the longjmp lives here, outside the function that calls setjmp.
struct PngWrite {
  const PictureLibraries* libraries = nullptr;
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  std::string error;
};

bool Encode(PngWrite& w, const Picture& picture) {
  const PictureLibraries& png = *w.libraries;
  // libpng's way of reporting a failure: it returns here through longjmp (png_jmpbuf).
  // NOLINTNEXTLINE(cert-err52-cpp)
  if (setjmp(*png.set_longjmp_fn(w.png, std::longjmp, sizeof(std::jmp_buf)))) return false;
  png.init_io(w.png, w.file);
  png.set_ihdr(w.png, w.info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png.write_info(w.png, w.info);
  png.write_image(w.png, w.rows.data());
  png.write_end(w.png, nullptr);
  return true;
}

}  // namespace

std::string WritePng(const Picture& picture, const std::string& path) {
  PngWrite w;
  w.libraries = LoadPictureLibraries(w.error);
  if (w.libraries == nullptr) return "cannot write '" + path + "': " + w.error;
  const PictureLibraries& png = *w.libraries;
  w.file = std::fopen(path.c_str(), "wb");
  if (w.file == nullptr) return "cannot write '" + path + "': " + std::strerror(errno);
  w.png = png.create_write_struct(PNG_LIBPNG_VER_STRING, &w.error, OnPngError, OnPngWarning);
  if (w.png != nullptr) w.info = png.create_info_struct(w.png);
  for (int y = 0; y < picture.height; ++y) {
    // libpng takes rows as non-const pointers but only reads them when writing.
    w.rows.push_back(const_cast<png_bytep>(picture.rgb.data()) +
                     static_cast<std::size_t>(y) * picture.width * 3);
  }
  bool written = w.info != nullptr && Encode(w, picture);
  png.destroy_write_struct(&w.png, &w.info);
  if (std::fclose(w.file) != 0) written = false;
  if (written) return {};
  (void)std::remove(path.c_str());  // no half-written picture is left
  return "cannot write '" + path + "'" + (w.error.empty() ? "" : ": " + w.error);
}

}  // namespace talmor::headless
