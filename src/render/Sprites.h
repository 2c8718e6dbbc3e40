#pragma once
// UI sprites painted in code, by the name an engine::Image gives.
#include <optional>
#include <string>
#include <vector>

#include "render/Pixmap.h"

namespace render {

/// How the UI pass draws a sprite name.
enum class SpriteStyle {
    Texture,   // a painted square sprite (MakeSprite)
    Rounded,   // a rounded rectangle in the image colour (unknown names, "bar_fill")
    Button,    // a raised rounded button
    Panel,     // a rounded panel with a darker rim ("panel", "bar_bg")
    HeroCard,  // "hero:<hero>:<skin>", rendered from the hero model when one is known
};

SpriteStyle StyleOfSprite(const std::string& name);
/// Names painted as textures.
const std::vector<std::string>& SpriteNames();
/// The painted sprite (size x size, transparent around it), or nothing for names drawn by
/// style. "skin:<hero>:<skin>" paints a swatch; "hero:..." paints a stand-in figure.
std::optional<Pixmap> MakeSprite(const std::string& name, int size = 128);

/// Parses "hero:<h>:<s>" or "skin:<h>:<s>"; false on any other text.
bool ParseHeroSprite(const std::string& name, const std::string& prefix, int& hero, int& skin);
/// A colour for a hero's skin, stable for the pair.
glm::vec3 SkinColour(int hero, int skin);

}  // namespace render
