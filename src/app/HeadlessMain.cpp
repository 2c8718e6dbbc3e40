#include <iostream>

#include "app/Composers.h"
#include "app/Modes.h"

namespace app {

int RunHeadless(const Options& opts) {
    auto ctx = MakeContext(opts, true);
    ComposeGame(*ctx);
    const float dt = 1.f / static_cast<float>(opts.fps);
    for (int i = 0; i < opts.frames; ++i) ctx->scene.Step(dt);
    ctx->scene.ApplicationQuit();
    std::cout << "smashway: headless scene ran " << opts.frames << " frames\n";
    return 0;
}

}  // namespace app
