// The one error of the picture tools: a file they cannot use, with a message that says why.
#pragma once

#include <stdexcept>

namespace tangleroo::tools {

class PictureFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tangleroo::tools
