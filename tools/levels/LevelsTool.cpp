/*
 * Command line handling and the four commands for inspecting and authoring level roads. The
 * arguments are parsed into one Command, whose first word picks the handler; each handler checks
 * its own operands and returns the exit status. Listing and designing work directly on the
 * catalogue in levels.json, while showing and previewing compose a game scene and run the real
 * level generator in it. Bad input is thrown as Usage from wherever it is noticed and turned into
 * a message in one place.
 */
#include "LevelsTool.h"

#include <charconv>
#include <filesystem>
#include <iomanip>
#include <map>
#include <optional>

#include "Preview.h"
#include "RoadDesigner.h"
#include "app/Composers.h"
#include "app/Modes.h"
#include "engine/Json.h"
#include "engine/NumberText.h"
#include "game/core/DependencyContainer.h"
#include "game/levels/CoinBehaviour.h"
#include "game/levels/CurrentLevel.h"
#include "game/levels/Key.h"
#include "game/levels/LevelGenerator.h"
#include "game/levels/LevelsAsset.h"
#include "game/levels/LevelsStorage.h"
#include "game/levels/ObstaclePrefabData.h"
#include "game/profile/PlayerStorage.h"
#include "path/RoadPath.h"

namespace tools {

namespace {

// Turns road lengths into the seconds that are printed; it has no influence on the levels
// themselves.
constexpr float kHeroSpeed = 5.f;

// 30 s of running to the finish for level 1, growing to 58 s for level 20.
float DefaultLength(int level) { return 155.f + 140.f * static_cast<float>(level - 1) / 19.f; }

// The ranges quoted here are enforced separately in ParseWorld and ParseLevel, so they have to
// change together.
const char* kUsage =
    "usage: smashway-levels [--assets DIR] COMMAND\n"
    "  list                                    every level: points, road length, seconds at 5 units/s\n"
    "  show WORLD LEVEL [--seed S]             points, length and the walls of a sample build\n"
    "  design WORLD LEVEL --seed S [--length L]  new road points for the level, written to levels.json\n"
    "  preview WORLD LEVEL --seed S -o FILE.png  top view of a build: road, walls, coins, key\n"
    "WORLD is 0-2 or Primitive, Mining, Third; LEVEL is 1-20.\n";

// Thrown for a bad command line. It does not derive from std::exception, so RunLevelsTool needs a
// separate catch for it, which also prints the usage text and returns 2 instead of 1.
struct Usage {
    std::string problem;
};

template <class T>
std::optional<T> Parse(const std::string& s) {
    T v{};
    if (!engine::ParseNumber(s, v)) return std::nullopt;
    return v;
}

// Names are tried first and must match exactly, including case; other text has to be a number
// below WorldTypeCount.
game::WorldType ParseWorld(const std::string& s) {
    static const std::map<std::string, game::WorldType> names{{"Primitive", game::WorldType::Primitive},
                                                              {"Mining", game::WorldType::Mining},
                                                              {"Third", game::WorldType::Third}};
    if (auto it = names.find(s); it != names.end()) return it->second;
    auto n = Parse<int>(s);
    if (!n || *n < 0 || *n >= game::WorldTypeCount) throw Usage{"bad WORLD '" + s + "'"};
    return static_cast<game::WorldType>(*n);
}

int ParseLevel(const std::string& s) {
    auto n = Parse<int>(s);
    if (!n || *n < 1 || *n > 20) throw Usage{"bad LEVEL '" + s + "'"};
    return *n;
}

// words[0] is the command and the rest are its operands. The optionals let a handler tell an
// option that was left out from one given as 0.
struct Command {
    std::filesystem::path assets;
    std::vector<std::string> words;
    std::optional<std::uint64_t> seed;
    std::optional<float> length;
    std::string output;
};

// Options may stand before, between or after the words, and a repeated option keeps its last
// value. Whether an option suits the command is not decided here.
Command ParseArgs(const std::vector<std::string>& args) {
    Command c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the argument after the option by advancing i, so call it once per option. With
        // "show Mining 3 --seed 7", the option is at i = 3, the call returns args[4] and leaves i
        // at 4, and the loop then steps past the value.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw Usage{a + " needs a value"};
            return args[++i];
        };
        if (a == "--assets") {
            c.assets = value();
        } else if (a == "--seed") {
            auto s = Parse<std::uint64_t>(value());
            if (!s) throw Usage{"bad --seed"};
            c.seed = *s;
        } else if (a == "--length") {
            auto l = Parse<float>(value());
            if (!l || *l < 30.f || *l > 5000.f) throw Usage{"--length must be 30 to 5000"};
            c.length = *l;
        } else if (a == "-o") {
            c.output = value();
        } else if (a.size() > 1 && a[0] == '-') {
            // A negative operand such as "-1" also ends here, as an unknown option, while a lone
            // "-" counts as a word.
            throw Usage{"unknown option " + a};
        } else {
            c.words.push_back(a);
        }
    }
    if (c.words.empty()) throw Usage{"no command"};
    return c;
}

// Looked up only once the command is known to be good, so a usage error reads as one.
std::filesystem::path Assets(const Command& c) { return c.assets.empty() ? app::DefaultContentFolder() : c.assets; }

// A scene with the level objects composed as the game composes them.
struct LevelScene {
    app::GameContext ctx;
    // Borrowed from the container in ctx, so it must not be used after this scene is gone.
    game::LevelGenerator* generator = nullptr;

    // Seeding comes before composing, so that a draw from the scene's random source during
    // composition already follows the seed.
    LevelScene(const std::filesystem::path& assets, std::uint64_t seed) {
        ctx.assetsDir = assets;
        ctx.seed = seed;
        ctx.scene.random().Seed(seed);
        app::ComposeCore(ctx);
        ctx.playerStorage = std::make_shared<game::PlayerStorage>();
        app::ComposeLevels(ctx);
        generator = ctx.dependencyContainer->LevelGenerator.Get();
    }
    // GenerateLevel is handed the level alone, so the world is set on the player beforehand.
    // Callers check first that the catalogue holds the level.
    void Build(game::WorldType world, int level) {
        auto& player = ctx.playerStorage->ConcretePlayer();
        player.worldType = world;
        player.playerCurrentLevel = level;
        generator->CleanLvl();
        generator->GenerateLevel(level);
    }
};

int List(const Command& c, std::ostream& out) {
    const game::LevelsStorage s = game::LoadLevelsStorage(Assets(c) / "levels.json");
    for (std::size_t w = 0; w < s.listOfWorlds.size(); ++w) {
        const auto& levels = s.listOfWorlds[w].levels;
        out << "world " << w << ": " << levels.size() << " levels\n";
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const float len = RoadLength(levels[l].points);
            // Every sixth level is marked as bonus: l = 5 is level 6, then 12 and 18. setw covers
            // just the next field and is therefore repeated, while fixed and setprecision stay in
            // force on the stream.
            out << "  level " << std::setw(2) << l + 1 << ": " << std::setw(3) << levels[l].points.size() << " points, "
                << std::fixed << std::setprecision(1) << std::setw(6) << len << " units, " << std::setw(5)
                << len / kHeroSpeed << " s"
                << (levels[l].isNewbie ? ", newbie max " + std::to_string(levels[l].maxObstacles) : "")
                << ((l + 1) % 6 == 0 ? ", bonus" : "") << "\n";
        }
    }
    return 0;
}

int Show(const Command& c, std::ostream& out) {
    if (c.words.size() != 3) throw Usage{"show needs WORLD LEVEL"};
    const game::WorldType world = ParseWorld(c.words[1]);
    const int level = ParseLevel(c.words[2]);
    // Without --seed the sample build uses seed 1, so repeated calls start from the same seed.
    LevelScene ls(Assets(c), c.seed.value_or(1));
    const auto* w = ls.ctx.levelsStorage->WorldAt(world);
    // ParseLevel accepts up to 20 whatever the catalogue holds. Levels count from 1, so in a world
    // of 12 levels, 12 passes and 13 is reported as absent with status 1.
    if (!w || static_cast<std::size_t>(level) > w->levels.size()) {
        out << "world " << static_cast<int>(world) << " has no level " << level << "\n";
        return 1;
    }
    ls.Build(world, level);
    const auto& cur = *ls.ctx.currentLevel;
    const path::RoadPath* road = ls.ctx.dependencyContainer->RoadPath.Get();
    out << std::fixed << std::setprecision(2);
    out << "world " << static_cast<int>(world) << " level " << level << ": length " << road->length() << " ("
        << road->length() / kHeroSpeed << " s), finish at " << cur.finishDist << "\n";
    out << "points:";
    for (const auto& p : cur.currentLevel.points) out << " (" << p.x << ", " << p.y << ", " << p.z << ")";
    out << "\nwalls (" << cur.obstacles.size() << ", " << cur.UndestroyableObstacles.size() << " traps):\n";
    for (const auto& o : cur.obstacles) {
        // The obstacle reference can come back null; such a wall is still listed, with "?" for its
        // name.
        const auto* wall = o.obstacle.Get();
        out << "  " << std::setw(7) << o.distanceFromStart << "  "
            << (o.walltype == game::WallType::Undestroyable ? "trap" : "wall")
            << (wall && wall->IsUp() ? " raised" : "") << "  " << (wall ? wall->gameObject()->name : "?") << "\n";
    }
    out << "coins: " << cur.coins.size() << "\n";
    if (const game::Key* key = cur.key.Get())
        out << "key at " << key->DistanceFromStart << "\n";
    else
        out << "no key\n";
    return 0;
}

// Replaces or adds the road of one level in the catalogue. The seed is mandatory here, unlike in
// show.
int Design(const Command& c, std::ostream& out) {
    if (c.words.size() != 3 || !c.seed) throw Usage{"design needs WORLD LEVEL --seed S"};
    const game::WorldType world = ParseWorld(c.words[1]);
    const int level = ParseLevel(c.words[2]);
    const auto file = Assets(c) / "levels.json";
    game::LevelsStorage storage = game::LoadLevelsStorage(file);
    // Without --length, level 1 gets 155 units and level 20 gets 155 + 140 * 19 / 19 = 295.
    const float length = c.length.value_or(DefaultLength(level));
    const RoadDesign design = DesignRoad(length, *c.seed);

    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Level Designer");
    auto* gen = go->AddComponent<game::LevelGenerator>();
    // The generator is set up by hand here, without the game's container, and keeps a pointer to
    // the local storage. storage is declared before scene, so it outlives the generator.
    gen->levelsStorage = &storage;
    gen->lvlToEdit = level;
    gen->worldToEdit = world;
    gen->cashedPath = path::BezierPath(design.anchors, false);
    const auto* w = storage.WorldAt(world);
    // The level count on both sides of SavePoints shows whether a level was added. If it grows
    // from 12 to 13, the report says level 13 even when 20 was asked for; if it stays the same,
    // the requested number is printed.
    const std::size_t before = w ? w->levels.size() : 0;
    gen->SavePoints();
    const std::size_t after = w ? w->levels.size() : 0;
    // Writes back the whole catalogue to the path it was loaded from. A load that throws never
    // gets this far, so the file is then left as it was.
    game::SaveLevelsStorage(storage, file);
    out << "world " << static_cast<int>(world) << " level " << (after > before ? static_cast<int>(after) : level)
        << ": " << design.anchors.size() << " points, " << std::fixed << std::setprecision(1) << design.length
        << " units (" << design.length / kHeroSpeed << " s) written to " << file.string() << "\n";
    scene.Shutdown();
    return 0;
}

// Builds through LevelScene in the same steps as show, so show with the same seed describes the
// pictured build in text.
int Preview(const Command& c, std::ostream& out) {
    if (c.words.size() != 3 || !c.seed || c.output.empty())
        throw Usage{"preview needs WORLD LEVEL --seed S -o FILE.png"};
    const game::WorldType world = ParseWorld(c.words[1]);
    const int level = ParseLevel(c.words[2]);
    LevelScene ls(Assets(c), *c.seed);
    const auto* w = ls.ctx.levelsStorage->WorldAt(world);
    if (!w || static_cast<std::size_t>(level) > w->levels.size()) {
        out << "world " << static_cast<int>(world) << " has no level " << level << "\n";
        return 1;
    }
    ls.Build(world, level);
    if (!WritePreview(*ls.ctx.dependencyContainer->RoadPath.Get(), *ls.ctx.currentLevel, c.output)) {
        out << "cannot write " << c.output << "\n";
        return 1;
    }
    out << "wrote " << c.output << "\n";
    return 0;
}

}  // namespace

// Returns 0 on success, 2 for a bad command line and 1 for other failures. Exceptions derived from
// std::exception end here as a message on err, whereas an absent level or an unwritable image is
// reported on out by the handler.
int RunLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        const Command c = ParseArgs(args);
        // ParseArgs throws when there are no words, so the first one exists.
        const std::string& cmd = c.words[0];
        // list takes no operands; with an extra word no branch matches, and it ends at the unknown
        // command error.
        if (cmd == "list" && c.words.size() == 1) return List(c, out);
        if (cmd == "show") return Show(c, out);
        if (cmd == "design") return Design(c, out);
        if (cmd == "preview") return Preview(c, out);
        throw Usage{"unknown command '" + cmd + "'"};
    } catch (const Usage& u) {
        err << "smashway-levels: " << u.problem << "\n" << kUsage;
        return 2;
    } catch (const engine::AssetError& e) {
        err << "smashway-levels: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "smashway-levels: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace tools
