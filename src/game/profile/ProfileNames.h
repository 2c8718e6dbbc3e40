#pragma once
// Names of the profile's enumerations as they are spelled, for authored content, the
// profile command and analytics. Parse returns false for an unknown name.
#include <string>
#include <string_view>

#include "game/profile/CurrencyType.h"
#include "game/profile/HeroType.h"
#include "game/profile/SkinType.h"
#include "game/profile/TaskType.h"
#include "game/profile/UnlockType.h"

namespace game {

const char* ToString(HeroType v);
const char* ToString(SkinType v);
const char* ToString(CurrencyType v);
const char* ToString(TaskType v);
const char* ToString(UnlockType v);

bool Parse(std::string_view name, HeroType& out);
bool Parse(std::string_view name, SkinType& out);
bool Parse(std::string_view name, CurrencyType& out);

}  // namespace game
