#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// A sprite (by name; empty draws a plain rectangle) with an optional fill.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.f;  // 0..1, used when type is Filled
    bool preserveAspect = false;
    float cornerRadius = 0.f;  // canvas units; the renderer rounds the corners
};

}  // namespace engine
