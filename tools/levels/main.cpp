// smashway-levels: list, show, design and preview the levels of the catalogue.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "LevelsTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tools::RunLevelsTool(args, std::cout, std::cerr);
}
