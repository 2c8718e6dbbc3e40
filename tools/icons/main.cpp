// smashway-icons OUTDIR: the home-screen icons of the page, painted from the game's own logo
// sprite on the panel colour: 192 and 512 px, a maskable 512 px one whose logo stays inside
// the centre circle a launcher may crop to, and the 180 px apple-touch-icon.
#include <stb/stb_image_write.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "render/Pixmap.h"
#include "render/Sprites.h"

namespace {

const glm::vec4 kPanel{0.16f, 0.2f, 0.32f, 1.f};

// size: icon pixels; logoShare: the logo's side against the icon's; rounded: corners cut
// (a maskable icon is full-bleed: the launcher cuts its own shape).
bool Write(const std::filesystem::path& file, int size, float logoShare, bool rounded) {
    render::Pixmap icon(size, size, glm::vec4(0.f));
    const float s = static_cast<float>(size);
    const float radius = rounded ? s * 0.18f : 0.f;
    icon.FillSdf([&](glm::vec2 p) { return render::SdBox(p, glm::vec2(s * 0.5f), glm::vec2(s * 0.5f), radius); },
                 kPanel);
    const int logoSize = static_cast<int>(s * logoShare);
    const auto logo = render::MakeSprite("logo", logoSize);
    if (!logo) return false;
    const int at = (size - logoSize) / 2;
    for (int y = 0; y < logoSize; ++y)
        for (int x = 0; x < logoSize; ++x) {
            const glm::vec4 c = logo->Get(x, y);
            icon.Blend(at + x, at + y, glm::vec4(glm::vec3(c), 1.f), c.a);
        }
    // Every file is precached by the page's worker, so icon bytes are first-download bytes: the
    // strongest deflate stb has, and no alpha channel where every pixel is opaque.
    stbi_write_png_compression_level = 9;
    const auto& px = icon.rgba;
    bool opaque = true;
    for (std::size_t i = 3; i < px.size(); i += 4) opaque = opaque && px[i] == 255;
    if (!opaque) return stbi_write_png(file.string().c_str(), size, size, 4, px.data(), size * 4) != 0;
    std::vector<unsigned char> rgb;
    rgb.reserve(px.size() / 4 * 3);
    for (std::size_t i = 0; i < px.size(); i += 4) rgb.insert(rgb.end(), {px[i], px[i + 1], px[i + 2]});
    return stbi_write_png(file.string().c_str(), size, size, 3, rgb.data(), size * 3) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: smashway-icons OUTDIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Icon {
        const char* name;
        int size;
        float logo;
        bool rounded;
    };
    // A maskable icon's safe zone is the centre circle of 80 % of its side: the logo's
    // corners stay inside it at 56 %.
    for (const Icon& i :
         {Icon{"icon-192.png", 192, 0.78f, true}, Icon{"icon-512.png", 512, 0.78f, true},
          Icon{"icon-maskable-512.png", 512, 0.56f, false}, Icon{"apple-touch-icon.png", 180, 0.78f, false}}) {
        if (!Write(dir / i.name, i.size, i.logo, i.rounded)) {
            std::cerr << "smashway-icons: cannot write " << (dir / i.name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
