/*
 * Supplies the libpng and zlib calls as a table of function pointers, so that the code using them
 * is the same however the libraries are reached. In a build with the libraries linked in, the
 * table holds the addresses directly and loading cannot fail. Otherwise Load opens both shared
 * libraries and resolves each name, and LoadPictureLibraries hands out the table only if nothing
 * went wrong, or returns null with the reason.
 */
#include "platform/frontends/headless/picture_libraries.h"

#include <dlfcn.h>

namespace talmor::headless {

#if TALMOR_PICTURE_LIBRARIES_LINKED

// Linked in (a static program): the calls are the libraries' own.
const PictureLibraries* LoadPictureLibraries(std::string&) {
  // The initializers go by position, so their order has to follow the members of PictureLibraries.
  static const PictureLibraries linked{&png_create_write_struct,
                                       &png_create_info_struct,
                                       &png_destroy_write_struct,
                                       &png_get_error_ptr,
                                       &png_set_longjmp_fn,
                                       &png_longjmp,
                                       &png_init_io,
                                       &png_set_IHDR,
                                       &png_write_info,
                                       &png_write_image,
                                       &png_write_end,
                                       &gzopen,
                                       &gzread,
                                       &gzclose};
  return &linked;
}

#else

namespace {

// The run-time names of the libraries the headers belong to.
static_assert(PNG_LIBPNG_VER_SONUM == 16, "the headers of another libpng");
// The number in the name is the library's binary interface, which must agree with the headers that
// the function types come from; the assertion above ties the two together.
constexpr const char* kPngLibrary = "libpng16.so.16";
constexpr const char* kZlibLibrary = "libz.so.1";

struct Loaded {
  PictureLibraries calls{};
  std::string error;  // empty when every call was found
};

// The type of the call is deduced from the member it is stored in. Only the first missing name is
// kept as the error, and later lookups do not overwrite it.
template <typename Call>
void Resolve(void* library, const char* name, Call& call, std::string& error) {
  call = reinterpret_cast<Call>(dlsym(library, name));
  if (call == nullptr && error.empty()) error = std::string("no ") + name + " in the library";
}

Loaded Load() {
  Loaded loaded;
  std::string& error = loaded.error;
  // RTLD_NOW makes a library with unresolved functions fail here and not in the middle of a
  // picture; RTLD_LOCAL keeps its names from serving other libraries loaded later.
  void* png = dlopen(kPngLibrary, RTLD_NOW | RTLD_LOCAL);
  void* zlib = dlopen(kZlibLibrary, RTLD_NOW | RTLD_LOCAL);
  if (png == nullptr || zlib == nullptr) {
    const char* reason = dlerror();
    error = std::string("cannot load ") + (png == nullptr ? kPngLibrary : kZlibLibrary) +
            (reason != nullptr ? std::string(": ") + reason : std::string());
    return loaded;
  }
  PictureLibraries& c = loaded.calls;
  // The cast in Resolve accepts any function, so the compiler cannot notice a name paired with the
  // wrong member.
  Resolve(png, "png_create_write_struct", c.create_write_struct, error);
  Resolve(png, "png_create_info_struct", c.create_info_struct, error);
  Resolve(png, "png_destroy_write_struct", c.destroy_write_struct, error);
  Resolve(png, "png_get_error_ptr", c.get_error_ptr, error);
  Resolve(png, "png_set_longjmp_fn", c.set_longjmp_fn, error);
  Resolve(png, "png_longjmp", c.long_jump, error);
  Resolve(png, "png_init_io", c.init_io, error);
  Resolve(png, "png_set_IHDR", c.set_ihdr, error);
  Resolve(png, "png_write_info", c.write_info, error);
  Resolve(png, "png_write_image", c.write_image, error);
  Resolve(png, "png_write_end", c.write_end, error);
  Resolve(zlib, "gzopen", c.gz_open, error);
  Resolve(zlib, "gzread", c.gz_read, error);
  Resolve(zlib, "gzclose", c.gz_close, error);
  return loaded;
}

}  // namespace

const PictureLibraries* LoadPictureLibraries(std::string& error) {
  // A failure is kept as well: later calls report the same error without trying again.
  static const Loaded loaded = Load();  // once; the libraries stay loaded until the process ends
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.calls;
}

#endif

}  // namespace talmor::headless
