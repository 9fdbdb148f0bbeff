// A colour as a PNG stores it: 8 bits a component.
#pragma once

#include "host/common/posix/png_file.h"

namespace tangleroo::tools {

using Rgb = host::PngColour;

}  // namespace tangleroo::tools
