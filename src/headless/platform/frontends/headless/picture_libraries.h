// libpng and zlib: loaded at the first picture rather than linked, so that a run that takes no
// picture (every run in the terminal) neither loads nor maps them, nor the maths library libpng
// needs; or linked in, in a static program, where they cost nothing until a picture is made.
#pragma once

#include <png.h>
#include <zlib.h>

#include <string>

namespace talmor::headless {

// The calls the pictures and the console font use.
struct PictureLibraries {
  decltype(&png_create_write_struct) create_write_struct;
  decltype(&png_create_info_struct) create_info_struct;
  decltype(&png_destroy_write_struct) destroy_write_struct;
  decltype(&png_get_error_ptr) get_error_ptr;
  decltype(&png_set_longjmp_fn) set_longjmp_fn;
  decltype(&png_longjmp) long_jump;
  decltype(&png_init_io) init_io;
  decltype(&png_set_IHDR) set_ihdr;
  decltype(&png_write_info) write_info;
  decltype(&png_write_image) write_image;
  decltype(&png_write_end) write_end;
  decltype(&gzopen) gz_open;
  decltype(&gzread) gz_read;
  decltype(&gzclose) gz_close;
};

// The libraries, loaded at the first call and kept for the process; null when one of them or
// one of its calls is missing, with the reason in `error`. Never null when they are linked in.
const PictureLibraries* LoadPictureLibraries(std::string& error);

}  // namespace talmor::headless
