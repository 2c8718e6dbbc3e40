#pragma once
// The reader of the preference store's file: one JSON object whose values are all strings, as
// FilePrefsStore writes it. It reads in one pass with no recursion, and a damaged text as far
// as it goes: the keys before the damage are read, and where it stopped and why is told.
#include <map>
#include <string>
#include <string_view>

namespace engine {

struct StoreReading {
    std::map<std::string, std::string> values;
    /// Empty when the text was read whole, exactly as a JSON reader would take it. Else what
    /// is wrong and at which byte (0-based): a cut, a value that is not a string, bad UTF-8,
    /// bytes past the end, where reading stops; a second byte order mark at the start or a
    /// key that comes twice (its first value is the one kept), which it reads past.
    std::string problem;

    bool Whole() const { return problem.empty(); }
};

/// Every store text a JSON reader takes as an object of strings with distinct keys is read
/// whole, to the same values. Linear in the text's size.
StoreReading ReadStoreText(std::string_view text);

}  // namespace engine
