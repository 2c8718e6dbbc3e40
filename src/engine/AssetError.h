#pragma once
#include <stdexcept>

namespace engine {

/// A broken content file: the message names the file, the field and the problem.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
