#pragma once
// A failure of the file system under a store (cannot open, read, lock), as opposed to content
// that cannot be read: the message says what failed, where and why, and nothing was changed.
#include <stdexcept>

namespace engine {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
