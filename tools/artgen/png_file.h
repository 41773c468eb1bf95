// Writing a canvas as an 8-bit RGBA PNG file, through SDL2_image.
//
//   SavePng ........ converts to 8 bits a channel and writes the file. Clear
//                    pixels next to drawn ones take their colour (alpha stays
//                    0), so a texture scaled with linear filtering gets no dark
//                    fringe; a faint fixed dither keeps soft gradients from
//                    banding.
#pragma once

#include <string>

#include "tools/artgen/raster.h"

namespace gomoku {

// False with why set when the file could not be written.
bool SavePng(const Canvas& canvas, const std::string& path, std::string& why);

}  // namespace gomoku
