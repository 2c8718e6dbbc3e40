/*
 * Keeps set-aside copies of text in a string store and bounds their number and size. KeepCopy
 * reuses or picks a key, writes the text, then ranks the family's other keys by AgeOf and deletes
 * from the oldest on. Age is read from the key names alone, so StampTicks turns both name forms
 * into the same ticks. MemoryPrefsStore supplies the key order from a sorted map.
 */
#include "engine/PrefsStore.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <optional>
#include <tuple>

namespace engine {

namespace {

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<std::int64_t> Number(std::string_view s) {
    // Eighteen nines still fit in 64 bits, so the loop below cannot overflow; longer runs of
    // digits count as no number.
    if (!AllDigits(s) || s.size() > 18) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

// Seconds from 1601 (file time) to 1970 (Unix time).
constexpr std::int64_t kFileTimeToUnix = 11644473600;
constexpr std::int64_t kTicksPerSecond = 10000000;

// A name's time in file-time ticks: a UTC stamp YYYYMMDDTHHMMSSZ or a count of ticks after
// the last '.'.
std::optional<std::int64_t> StampTicks(std::string_view s) {
    // A name ending in Z is settled here: if its last 16 characters are no stamp it has no time,
    // and the '.' form is not tried.
    if (s.size() >= 16 && s.back() == 'Z') {
        const std::string_view d = s.substr(s.size() - 16);
        const auto year = Number(d.substr(0, 4)), mon = Number(d.substr(4, 2)), day = Number(d.substr(6, 2));
        const auto hour = Number(d.substr(9, 2)), min = Number(d.substr(11, 2)), sec = Number(d.substr(13, 2));
        if (d[8] != 'T' || !year || !mon || !day || !hour || !min || !sec) return std::nullopt;
        std::tm tm{};
        tm.tm_year = static_cast<int>(*year) - 1900;
        tm.tm_mon = static_cast<int>(*mon) - 1;
        tm.tm_mday = static_cast<int>(*day);
        tm.tm_hour = static_cast<int>(*hour);
        tm.tm_min = static_cast<int>(*min);
        tm.tm_sec = static_cast<int>(*sec);
        // For example, 19700101T000000Z gives 0 from timegm and 116444736000000000 ticks.
        return (static_cast<std::int64_t>(timegm(&tm)) + kFileTimeToUnix) * kTicksPerSecond;
    }
    const std::size_t dot = s.rfind('.');
    return dot == std::string_view::npos ? std::nullopt : Number(s.substr(dot + 1));
}

// Older copies sort first: no time, then by time, then by the "-n" of one moment.
using Age = std::tuple<bool, std::int64_t, std::int64_t, std::string>;

Age AgeOf(const std::string& key) {
    std::string_view s = key;
    std::int64_t n = 1;
    if (const std::size_t dash = s.rfind('-'); dash != std::string_view::npos) {
        const auto count = Number(s.substr(dash + 1));
        const std::string_view before = s.substr(0, dash);
        // The tail is a copy number only if a time stands before it: "a-20261222T231500Z-2" gives
        // n = 2, while without "-2" the whole key is parsed and n stays 1.
        if (count && StampTicks(before)) {
            n = *count;
            s = before;
        }
    }
    const std::optional<std::int64_t> ticks = StampTicks(s);
    return {ticks.has_value(), ticks.value_or(0), n, key};
}

}  // namespace

std::string PrefsStore::FreeKey(const std::string& base, const std::string& text) const {
    if (HasKey(base) && GetString(base) == text) return base;
    // The bare base counts as number 1, so its first sibling is "-2". With only "-3" left, the
    // result is "-4", not the free base.
    std::int64_t last = HasKey(base) ? 1 : 0;
    for (const std::string& key : KeysStartingWith(base + "-")) {
        const auto n = Number(std::string_view(key).substr(base.size() + 1));
        if (!n) continue;
        if (GetString(key) == text) return key;
        last = std::max(last, *n);
    }
    return last == 0 ? base : base + "-" + std::to_string(last + 1);
}

PrefsStore::Kept PrefsStore::KeepCopy(const std::string& family, const std::string& first, const std::string& stamped,
                                      const std::string& text) {
    Kept kept;
    const std::vector<std::string> copies = KeysStartingWith(family);
    for (const std::string& key : copies)
        if (GetString(key) == text) kept.key = key;
    if (kept.key.empty()) {
        // Both names need the family's prefix, or later calls would not find this copy.
        kept.key = copies.empty() && !first.empty() ? first : FreeKey(stamped, text);
        SetString(kept.key, text);
    }
    std::vector<std::pair<Age, std::size_t>> older;
    // The totals start with the kept copy, which the loop skips, so it is counted but never
    // dropped.
    std::size_t count = 1, bytes = text.size();
    for (const std::string& key : KeysStartingWith(family)) {
        if (key == kept.key) continue;
        const std::size_t size = GetString(key).size();
        older.emplace_back(AgeOf(key), size);
        ++count;
        bytes += size;
    }
    std::sort(older.begin(), older.end());
    for (const auto& [age, size] : older) {
        // Nine small copies lose one; a text above kKeptBytes by itself pushes out all the others
        // and stays.
        if (count <= kKeptCopies && bytes <= kKeptBytes) break;
        const std::string& key = std::get<3>(age);
        DeleteKey(key);
        kept.dropped.push_back(key);
        --count;
        bytes -= size;
    }
    return kept;
}

std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

std::vector<std::string> MemoryPrefsStore::KeysStartingWith(const std::string& prefix) const {
    std::vector<std::string> keys;
    // Keys sharing a prefix are adjacent in the sorted map, so the first mismatch ends the walk.
    for (auto it = values_.lower_bound(prefix); it != values_.end() && it->first.starts_with(prefix); ++it)
        keys.push_back(it->first);
    return keys;
}

}  // namespace engine
