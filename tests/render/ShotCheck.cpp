// Looks at a screenshot: it must be a real frame, not blank or one colour, with a
// 3D scene behind the screens (many colours, no large flat share). Shots of a panel that
// covers most of the screen give the flat share they may reach.
#include <cstdio>
#include <map>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

int main(int argc, char** argv) {
    double maxFlat = 0.6;
    if (argc == 3 && (std::sscanf(argv[2], "%lf", &maxFlat) != 1 || !(maxFlat > 0.0 && maxFlat <= 1.0))) {
        std::fprintf(stderr, "smashway_shot_check: bad largest flat share '%s' (a number above 0, up to 1)\n", argv[2]);
        return 2;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: smashway_shot_check FILE.png [LARGEST_FLAT_SHARE]\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "%s: not a readable PNG\n", argv[1]);
        return 1;
    }
    std::map<unsigned, int> counts;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = px + i * 4;
        counts[(p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3)]++;
    }
    int top = 0;
    for (const auto& [_, c] : counts) top = std::max(top, c);
    stbi_image_free(px);
    const double flat = static_cast<double>(top) / (w * h);
    std::printf("%s: %dx%d, %zu colours, largest flat share %.2f\n", argv[1], w, h, counts.size(), flat);
    if (counts.size() < 200 || flat > maxFlat) {
        std::fprintf(stderr, "%s: looks blank or flat\n", argv[1]);
        return 1;
    }
    return 0;
}
