#include "engine/FolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "engine/StoreError.h"

namespace fs = std::filesystem;

namespace {

// flock belongs to the open file, so a second lock in this process stands for a second game.
TEST(FolderLock, ASecondHolderIsRefusedNamingTheFolderUntilTheFirstLetsGo) {
    const fs::path dir = fs::temp_directory_path() / ("smashway-lock-" + std::to_string(::getpid())) / "data";
    fs::remove_all(dir.parent_path());
    std::optional<engine::FolderLock> first(std::in_place, dir);
    try {
        engine::FolderLock second(dir);
        FAIL() << "two holders of one folder";
    } catch (const engine::StoreError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("already running on the data folder " + dir.string()), std::string::npos) << what;
    }
    first.reset();
    EXPECT_NO_THROW(engine::FolderLock again(dir));
    fs::remove_all(dir.parent_path());
}

}  // namespace
