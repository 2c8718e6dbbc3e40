/*
 * Converts profile enum values to their text names and back through one table per enum. A name's
 * position in its table is the enum's numeric value, so both directions share the same data and
 * cannot disagree. Unknown input throws nothing: ToString gives "?" and Parse returns false.
 */
#include "game/profile/ProfileNames.h"

#include <array>

namespace game {

namespace {

// The order here and in the tables below must follow the enum values; a swapped or missing entry
// would shift names onto other values.
constexpr std::array<const char*, 10> kHeroes = {"None",   "Puppet",     "Nulk",  "Thor",  "CaptainAmerica",
                                                 "Collos", "NulkBuster", "Vanos", "Vinom", "Jager"};
constexpr std::array<const char*, 11> kSkins = {"None", "Alpha", "Beta",  "Gamma", "Delta", "Epsilon",
                                                "Zeta", "Eta",   "Theta", "Iota",  "Kappa"};
constexpr std::array<const char*, 4> kCurrencies = {"None", "SoftCoin", "HardCoin", "KeyCoin"};
constexpr std::array<const char*, 5> kTasks = {"None", "Collect", "Destroy", "GetHero", "ViewingAds"};
constexpr std::array<const char*, 7> kUnlocks = {
    "starting",          "random_ads",         "specific_ads",        "random_currency",
    "specific_currency", "random_achievement", "specific_achievement"};

template <class E, std::size_t N>
const char* Name(const std::array<const char*, N>& names, E v) {
    // A negative value turns into a huge unsigned index, so the single upper bound check covers
    // both ends.
    const auto i = static_cast<std::size_t>(v);
    return i < N ? names[i] : "?";
}

// Needs an exact match, including case, and leaves out untouched when there is none.
template <class E, std::size_t N>
bool Find(const std::array<const char*, N>& names, std::string_view name, E& out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

}  // namespace

const char* ToString(HeroType v) { return Name(kHeroes, v); }
const char* ToString(SkinType v) { return Name(kSkins, v); }
const char* ToString(CurrencyType v) { return Name(kCurrencies, v); }
const char* ToString(TaskType v) { return Name(kTasks, v); }
const char* ToString(UnlockType v) { return Name(kUnlocks, v); }

// "None" is a known name and parses successfully, so a caller that cannot use it must reject it
// itself.
bool Parse(std::string_view name, HeroType& out) { return Find(kHeroes, name, out); }
bool Parse(std::string_view name, SkinType& out) { return Find(kSkins, name, out); }
bool Parse(std::string_view name, CurrencyType& out) { return Find(kCurrencies, name, out); }

}  // namespace game
