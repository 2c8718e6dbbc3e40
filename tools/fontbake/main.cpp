// smashway-fontbake IN.ttf OUT: bakes the game's font once at build time, so the page
// downloads the glyphs it draws (ASCII and the Latin-1 letters of names) instead of the
// whole TrueType file.
#include <iostream>
#include <string>

#include "render/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: smashway-fontbake IN.ttf OUT\n";
        return 2;
    }
    render::Font font;
    std::string error;
    if (!font.Load(argv[1], error, render::Font::LatinRanges()) || !font.Save(argv[2], error)) {
        std::cerr << "smashway-fontbake: " << error << "\n";
        return 1;
    }
    return 0;
}
