/*
 * Applies authored JSON overrides to the balance constants. ApplyOverrides looks up each key of
 * the object in a table of field names and setters, and the setter calls Set with that field's
 * limits. Set chooses the float or the integer check from the member's type and writes the field
 * only after the value passes. Fields the object does not mention keep their current value.
 */
#include "game/core/GameBaseParameters.h"

#include <type_traits>

#include "engine/Json.h"
#include "game/core/WorldType.h"

namespace game {

namespace {

std::string Number(double v) {
    std::string t = engine::sorted_json(v).dump();
    if (t.size() > 2 && t.ends_with(".0")) t.resize(t.size() - 2);
    return t;
}

// With limits 0 and 1000000, an authored 1000001 produces a message ending in "1000001 is outside
// 0..1000000", and the field is left alone.
template <class T>
void Set(T& field, const engine::json& v, double lo, double hi, const std::string& where) {
    const std::string range = " is outside " + Number(lo) + ".." + Number(hi);
    if constexpr (std::is_same_v<T, float>) {
        if (!v.is_number()) throw engine::AssetError(where + ": expected a number");
        const double x = v.get<double>();
        // Written as a negated inside test so that a NaN, for which both comparisons are false, is
        // refused as well.
        if (!(x >= lo && x <= hi)) throw engine::AssetError(where + ": " + v.dump() + range);
        field = static_cast<float>(x);
    } else {
        // A value written as 2.0 is floating-point to the JSON library and is refused here,
        // although a float field accepts both 2 and 2.0.
        if (!v.is_number_integer()) throw engine::AssetError(where + ": expected an integer");
        // A huge unsigned number must not wrap into the range.
        const bool inside = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi) &&
                                                         static_cast<double>(v.get<std::uint64_t>()) >= lo
                                                   : static_cast<double>(v.get<std::int64_t>()) >= lo &&
                                                         static_cast<double>(v.get<std::int64_t>()) <= hi;
        if (!inside) throw engine::AssetError(where + ": " + v.dump() + range);
        // The cast loses nothing: the value is within its limits, and the largest limit in the
        // table, 366 * 24 * 3600 = 31622400, fits in 32 bits.
        field = static_cast<T>(v.get<std::int64_t>());
    }
}
}  // namespace

void GameBaseParameters::ApplyOverrides(const engine::json& j, const std::string& where) {
    if (!j.is_object()) throw engine::AssetError(where + ": expected an object");
    // Each value's sound range: amounts, prices and rewards never negative and small enough
    // that the screens' products of two of them stay within 32 bits; divisors, goals and
    // growth factors that a task or a fill divides by or grows with never 0 (a goal of 0 is
    // reached at once, over and over); key counts within the key slots the screens show.
    constexpr double kAmount = 1'000'000;
    // An amount times a factor reaches at most 1000000 * 100 = 100000000, which fits in a signed
    // 32-bit integer; check that product again before raising either limit.
    constexpr double kFactor = 100;
// clang-format off
#define SMASHWAY_FIELD(f, lo, hi) \
    {#f, [](GameBaseParameters& p, const engine::json& v, const std::string& w) { Set(p.f, v, lo, hi, w); }}
    // clang-format on
    using Setter = void (*)(GameBaseParameters&, const engine::json&, const std::string&);
    // The macro turns the member's name into the JSON key, so renaming a member also renames the
    // key authored files must use. The lambdas capture nothing, which lets them convert to the
    // plain function pointer type Setter.
    static const std::pair<const char*, Setter> fields[] = {
        SMASHWAY_FIELD(timeToInteractUI, 0.01, 10),
        SMASHWAY_FIELD(timeToShowHiddenButton, 0, 60),
        SMASHWAY_FIELD(expCountForLevel, 0, kAmount),
        SMASHWAY_FIELD(expCountToNewReward, 1, kAmount),
        SMASHWAY_FIELD(earlyLevel, 0, kAmount),
        SMASHWAY_FIELD(earlyLevelMultipplayer, 1, kFactor),
        SMASHWAY_FIELD(newbieLevel, 0, kAmount),
        SMASHWAY_FIELD(maxKeyCount, 1, ShownKeySlots),
        SMASHWAY_FIELD(baseLevelADSbonus, 1, kFactor),
        SMASHWAY_FIELD(bonusLevelADSbonus, 1, kFactor),
        SMASHWAY_FIELD(hardMoneyLevel, 0, kAmount),
        SMASHWAY_FIELD(coinPickupCost, 0, kAmount),
        SMASHWAY_FIELD(reRateUsDelta, 0, 366 * 24 * 3600),
        SMASHWAY_FIELD(playerLevelToRateUs, 1, LevelsPerWorld),
        SMASHWAY_FIELD(xMultiplayer, 1, kFactor),
        SMASHWAY_FIELD(normaBoxReward, 0, kAmount),
        SMASHWAY_FIELD(normalRewardStep, 0, kAmount),
        SMASHWAY_FIELD(normalRewardRand, 1, kFactor),
        SMASHWAY_FIELD(keyForADSCount, 1, ShownKeySlots),
        SMASHWAY_FIELD(rounder, 1, kAmount),
        SMASHWAY_FIELD(collectBase, 1, kAmount),
        SMASHWAY_FIELD(collectMultiplier, 1, kFactor),
        SMASHWAY_FIELD(collectBaseReward, 0, kAmount),
        SMASHWAY_FIELD(collectRewardMultiplier, 1, kFactor),
        SMASHWAY_FIELD(destroyBase, 1, kAmount),
        SMASHWAY_FIELD(destroyMultiplier, 1, kFactor),
        SMASHWAY_FIELD(destroyBaseReward, 0, kAmount),
        SMASHWAY_FIELD(destroyRewardMultiplier, 1, kFactor),
        SMASHWAY_FIELD(viewADSBase, 1, kAmount),
        SMASHWAY_FIELD(viewADStMultiplier, 1, kFactor),
        SMASHWAY_FIELD(viewADSBaseReward, 0, kAmount),
        SMASHWAY_FIELD(viewADStRewardMultiplier, 1, kFactor),
        SMASHWAY_FIELD(getHeroBaseReward, 0, kAmount),
        SMASHWAY_FIELD(getHeroRewardMultiplier, 1, kFactor),
        SMASHWAY_FIELD(getButtonReward, 0, kAmount),
        SMASHWAY_FIELD(destroyable, 0, kAmount),
        SMASHWAY_FIELD(undestroyable, 0, kAmount),
        SMASHWAY_FIELD(moneyForMin, 0, kAmount),
        SMASHWAY_FIELD(baseCostOfflineUpgrade, 1, kAmount),
        SMASHWAY_FIELD(offlineUpgradeUpgradeFactor, 1, kFactor),
        SMASHWAY_FIELD(maxTimeCount, 0, 366 * 24 * 60),
        SMASHWAY_FIELD(maxLevelCountInWorld, 1, LevelsPerWorld),
    };
#undef SMASHWAY_FIELD
    // Values take effect key by key, so when one throws, those visited earlier have already been
    // written.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const auto& [name, set] : fields) {
            if (it.key() == name) {
                set(*this, it.value(), where + "." + it.key());
                known = true;
                break;
            }
        }
        // A misspelt key stops here instead of silently leaving the default in place.
        if (!known) throw engine::AssetError(where + "." + it.key() + ": unknown balance parameter");
    }
}

}  // namespace game
