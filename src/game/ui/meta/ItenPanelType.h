#pragma once
#include <cstdint>

namespace game {

/// Mode of a shop card and of the reveal panel: an owned hero, or a hero for sale.
enum class ItenPanelType : std::int32_t { Available = 0, Shop = 1 };

}  // namespace game
