#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// A text label laid out in its rectangle.
class Text : public Graphic {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 48.f;  // canvas units
    Align alignment = Align::Center;
    bool bold = false;
    Text() { raycastTarget = false; }
};

}  // namespace engine
