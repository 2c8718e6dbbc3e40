/*
 * Reads the level catalogue from JSON and writes it back. On the way in, LevelsStorageFromJson
 * walks the document and passes each value through the checks of Ctx, which throw an AssetError at
 * the first fault, so a caller gets a complete storage or none. On the way out, the storage
 * becomes JSON, then text laid out for reading, and finally a file put in place by a rename. Field
 * names and limits are shared by both directions: a change to the writer has to match what the
 * reader accepts.
 */
#include "game/levels/LevelsAsset.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Json.h"

namespace game {

namespace {

using engine::AssetError;
using engine::json;

// Checked access to the document. Each helper takes the path of the enclosing value in where and
// extends it with the key, so a message names the exact spot, as in "listOfWorlds[1].walls: must
// not be empty" after the file name. It holds the file name by reference, so that string must
// outlive it.
struct Ctx {
    const std::string& file;
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw AssetError(file + ": " + where + ": " + problem);
    }
    // The reference returned points into the parsed document and lives only as long as that does.
    // The object check comes first so that a wrong parent is reported at its own path, and a
    // missing key at the key's.
    const json& Get(const json& j, const std::string& key, const std::string& where) const {
        if (!j.is_object()) Fail(where, "expected an object");
        auto it = j.find(key);
        if (it == j.end()) Fail(where + "." + key, "missing");
        return *it;
    }
    // Whole numbers are accepted too. The range is tested on the double, before narrowing, so the
    // float is always finite and within a million either way.
    float Number(const json& j, const std::string& key, const std::string& where) const {
        const json& v = Get(j, key, where);
        if (!v.is_number()) Fail(where + "." + key, "expected a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 1e6) Fail(where + "." + key, "out of range");
        return static_cast<float>(d);
    }
    // A value written as 3.0 is refused, since it parses as a floating-point number. The
    // comparison is made in 64 bits because narrowing first could bring a huge value into range:
    // 4294967296 would typically turn into 0.
    int Int(const json& j, const std::string& key, const std::string& where, int lo, int hi) const {
        const json& v = Get(j, key, where);
        if (!v.is_number_integer()) Fail(where + "." + key, "expected an integer");
        const auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) Fail(where + "." + key, "out of range " + std::to_string(lo) + ".." + std::to_string(hi));
        return static_cast<int>(i);
    }
    bool Bool(const json& j, const std::string& key, const std::string& where) const {
        const json& v = Get(j, key, where);
        if (!v.is_boolean()) Fail(where + "." + key, "expected true or false");
        return v.get<bool>();
    }
    std::string Name(const json& j, const std::string& key, const std::string& where) const {
        const json& v = Get(j, key, where);
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) Fail(where + "." + key, "expected a name");
        return v.get<std::string>();
    }
    const json& Array(const json& j, const std::string& key, const std::string& where) const {
        const json& v = Get(j, key, where);
        if (!v.is_array()) Fail(where + "." + key, "expected an array");
        return v;
    }
    // nonEmpty concerns the list alone; an empty string inside it is refused either way.
    std::vector<std::string> Names(const json& j, const std::string& key, const std::string& where,
                                   bool nonEmpty) const {
        const json& a = Array(j, key, where);
        if (nonEmpty && a.empty()) Fail(where + "." + key, "must not be empty");
        std::vector<std::string> out;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!a[i].is_string() || a[i].get_ref<const std::string&>().empty())
                Fail(where + "." + key + "[" + std::to_string(i) + "]", "expected a name");
            out.push_back(a[i].get<std::string>());
        }
        return out;
    }
    // Matches the exact enumerator name against values 0 to 17. SoundTypeCount has to grow with
    // the enum, or a new sound's name would be refused here. No return is needed at the end
    // because Fail never returns.
    SoundType Sound(const json& j, const std::string& key, const std::string& where) const {
        const json& v = Get(j, key, where);
        if (v.is_string()) {
            for (int i = 0; i < SoundTypeCount; ++i)
                if (v.get_ref<const std::string&>() == ToString(static_cast<SoundType>(i)))
                    return static_cast<SoundType>(i);
        }
        Fail(where + "." + key, "expected a sound name");
    }
};

Obstacle ReadObstacle(const Ctx& c, const json& j, const std::string& where) {
    Obstacle o;
    o.obstaclePrefab = c.Name(j, "obstaclePrefab", where);
    o.destroyClipType = c.Sound(j, "destroyClipType", where);
    o.triggeredClipType = c.Sound(j, "triggeredClipType", where);
    o.distanceToDieOrDestroy = c.Number(j, "distanceToDieOrDestroy", where);
    o.distanceToTriggerTrap = c.Number(j, "distanceToTriggerTrap", where);
    o.distanceToTriggerPunch = c.Number(j, "distanceToTriggerPunch", where);
    // The limit is one-sided: -0.5 and 0.1 pass, 0.2 fails.
    if (o.distanceToDieOrDestroy > 0.1f)
        c.Fail(where + ".distanceToDieOrDestroy", "must be at most 0.1 (contact lies before the wall)");
    return o;
}

std::vector<Obstacle> ReadObstacles(const Ctx& c, const json& j, const std::string& key, const std::string& where,
                                    bool nonEmpty) {
    const json& a = c.Array(j, key, where);
    if (nonEmpty && a.empty()) c.Fail(where + "." + key, "must not be empty");
    std::vector<Obstacle> out;
    for (std::size_t i = 0; i < a.size(); ++i)
        out.push_back(ReadObstacle(c, a[i], where + "." + key + "[" + std::to_string(i) + "]"));
    return out;
}

// Builds one level, checking each point as it is appended, so the last element of l.points is
// always the previous valid point.
Level ReadLevel(const Ctx& c, const json& j, const std::string& where) {
    Level l;
    l.isNewbie = c.Bool(j, "isNewbie", where);
    l.maxObstacles = c.Int(j, "maxObstacles", where, 0, 1000);
    const json& pts = c.Array(j, "points", where);
    // Two anchors are the least that span one curve segment.
    if (pts.size() < 2) c.Fail(where + ".points", "needs at least 2 points");
    if (pts.size() > 10000) c.Fail(where + ".points", "too many points");
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const std::string w = where + ".points[" + std::to_string(i) + "]";
        const json& p = pts[i];
        if (!p.is_array() || p.size() != 3) c.Fail(w, "expected [x, y, z]");
        glm::vec3 v;
        for (int k = 0; k < 3; ++k) {
            if (!p[static_cast<std::size_t>(k)].is_number()) c.Fail(w, "expected numbers");
            const double d = p[static_cast<std::size_t>(k)].get<double>();
            if (!std::isfinite(d) || std::fabs(d) > 1e5) c.Fail(w, "coordinate out of range");
            v[k] = static_cast<float>(d);
        }
        // Only x and z are compared, so (0, 0, 0) followed by (0, 5, 0) counts as a repeat despite
        // the height difference. Only direct neighbours are tested; a road may come back to an
        // earlier spot.
        if (!l.points.empty() && glm::length(glm::vec2(v.x - l.points.back().x, v.z - l.points.back().z)) < 1e-3f)
            c.Fail(w, "repeats the previous point");
        l.points.push_back(v);
    }
    return l;
}

// The shortest decimal that reads back as the same float, so files stay readable.
double Num(float f) {
    char buf[32];
    // Nine significant digits are enough for any float, so the loop ends with a match for every
    // finite value. For 0.1f the first try prints "0.1", which reads back equal, and the double
    // 0.1 is returned; a plain cast would give 0.10000000149011612.
    for (int digits = 6; digits < 10; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::strtod(buf, nullptr);
}

// Coordinates are rounded to three decimals, unlike the other floats, which go through Num and
// survive exactly: 1.23456 is stored as 1.235.
json PointsJson(const std::vector<glm::vec3>& pts) {
    json a = json::array();
    auto r = [](float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; };
    for (const auto& p : pts) a.push_back(json::array({r(p.x), r(p.y), r(p.z)}));
    return a;
}

json ObstacleJson(const Obstacle& o) {
    return json{{"obstaclePrefab", o.obstaclePrefab},
                {"destroyClipType", ToString(o.destroyClipType)},
                {"triggeredClipType", ToString(o.triggeredClipType)},
                {"distanceToDieOrDestroy", Num(o.distanceToDieOrDestroy)},
                {"distanceToTriggerTrap", Num(o.distanceToTriggerTrap)},
                {"distanceToTriggerPunch", Num(o.distanceToTriggerPunch)}};
}

// An empty array counts as scalar, which makes Format print it as [] on one line.
bool IsScalarArray(const json& j) {
    if (!j.is_array()) return false;
    for (const auto& e : j)
        if (e.is_structured()) return false;
    return true;
}

// Writes a value without leading indentation, because the caller has already put the key or the
// padding on that line; pad is only for the closing bracket. Objects and arrays of structures get
// a line per entry, while an array of plain values stays on one, so a point reads as [1.5, 0, 20].
void Format(const json& j, int indent, std::ostringstream& out) {
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    const std::string inner(static_cast<std::size_t>(indent + 1) * 2, ' ');
    if (j.is_object() && !j.empty()) {
        out << "{\n";
        std::size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            // Dumping the key as a JSON string adds the quotes and any escapes it needs.
            out << inner << json(it.key()).dump() << ": ";
            Format(it.value(), indent + 1, out);
            out << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out << pad << "}";
    } else if (j.is_array() && !j.empty() && !IsScalarArray(j)) {
        out << "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out << inner;
            Format(j[i], indent + 1, out);
            out << (i + 1 < j.size() ? ",\n" : "\n");
        }
        out << pad << "]";
    } else if (j.is_array()) {
        out << "[";
        for (std::size_t i = 0; i < j.size(); ++i) out << (i ? ", " : "") << j[i].dump();
        out << "]";
    } else {
        out << j.dump();
    }
}

}  // namespace

// Reads the shared placement rules first, then the common templates, then the worlds. Checks that
// relate several fields follow the reads of those fields, so they work on values already known to
// be in range.
LevelsStorage LevelsStorageFromJson(const json& j, const std::string& file) {
    const Ctx c{file};
    if (!j.is_object()) c.Fail("(top)", "expected an object");
    LevelsStorage s;
    const json& p = c.Get(j, "placement", "(top)");
    s.coinOffset = c.Number(p, "coinOffset", "placement");
    if (s.coinOffset < 0.f) c.Fail("placement.coinOffset", "must not be negative");
    s.wallOffsetFromStart = c.Int(p, "wallOffsetFromStart", "placement", 0, 100000);
    s.wallOffsetFromFinish = c.Int(p, "wallOffsetFromFinish", "placement", 0, 100000);
    s.wallsInParabola = c.Int(p, "wallsInParabola", "placement", 0, 100);
    s.firstUndestroyableWallFactor = c.Number(p, "firstUndestroyableWallFactor", "placement");
    s.lastUndestroyableWallFactor = c.Number(p, "lastUndestroyableWallFactor", "placement");
    // Together the three tests keep both factors within 0 to 1 and in strict order: 0.2 with 0.8
    // passes, 0.5 with 0.5 does not.
    if (s.firstUndestroyableWallFactor < 0.f || s.lastUndestroyableWallFactor > 1.f ||
        s.firstUndestroyableWallFactor >= s.lastUndestroyableWallFactor)
        c.Fail("placement", "need 0 <= firstUndestroyableWallFactor < lastUndestroyableWallFactor <= 1");
    const json& offs = c.Array(p, "offsetsY", "placement");
    for (std::size_t i = 0; i < offs.size(); ++i) {
        if (!offs[i].is_number()) c.Fail("placement.offsetsY[" + std::to_string(i) + "]", "expected a number");
        const double d = offs[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 100.0)
            c.Fail("placement.offsetsY[" + std::to_string(i) + "]", "out of range");
        s.offsetsY.push_back(static_cast<float>(d));
    }
    // With wallsInParabola at 5, five heights are the minimum; extra ones are accepted, and with 0
    // the list may be empty.
    if (s.offsetsY.size() < static_cast<std::size_t>(s.wallsInParabola))
        c.Fail("placement.offsetsY", "needs one height per wall of an arc (wallsInParabola)");

    s.coinPrefab = c.Name(j, "coinPrefab", "(top)");
    s.keyPrefab = c.Name(j, "keyPrefab", "(top)");
    s.bonusWallPrefabs = ReadObstacles(c, j, "bonusWallPrefabs", "(top)", true);

    const json& worlds = c.Array(j, "listOfWorlds", "(top)");
    if (worlds.size() != static_cast<std::size_t>(WorldTypeCount))
        c.Fail("listOfWorlds", "expected " + std::to_string(WorldTypeCount) + " worlds");
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        const std::string where = "listOfWorlds[" + std::to_string(w) + "]";
        const json& wj = worlds[w];
        World world;
        world.worldType = static_cast<WorldType>(c.Int(wj, "worldType", where, 0, WorldTypeCount - 1));
        world.startPrefab = c.Name(wj, "startPrefab", where);
        world.finishPrefab = c.Name(wj, "finishPrefab", where);
        // The rules below go by position in the array: 0 is Primitive, 1 Mining, 2 Third. Only
        // Primitive may leave its road and decoration lists empty.
        const bool pieces = w != static_cast<std::size_t>(WorldType::Primitive);
        world.roadPrefabs = c.Names(wj, "roadPrefabs", where, false);
        if (w == static_cast<std::size_t>(WorldType::Mining) && world.roadPrefabs.size() < 3)
            c.Fail(where + ".roadPrefabs", "the mining rhythm needs 3 road templates");
        if (pieces && world.roadPrefabs.empty()) c.Fail(where + ".roadPrefabs", "must not be empty");
        // An absent spacing is kept as an empty name, which is an error only for the Third world.
        // When the key is present, its name must not be empty.
        world.roadSpacingName = wj.contains("roadSpacing") ? c.Name(wj, "roadSpacing", where) : std::string();
        if (w == static_cast<std::size_t>(WorldType::Third) && world.roadSpacingName.empty())
            c.Fail(where + ".roadSpacing", "missing");
        world.decorationPrefabs = c.Names(wj, "decorationPrefabs", where, false);
        if (pieces && world.decorationPrefabs.empty()) c.Fail(where + ".decorationPrefabs", "must not be empty");
        world.finishDecorationPrefab =
            wj.contains("finishDecorationPrefab") ? c.Name(wj, "finishDecorationPrefab", where) : "";
        world.walls = ReadObstacles(c, wj, "walls", where, true);
        world.traps = ReadObstacles(c, wj, "traps", where, true);
        const json& levels = c.Array(wj, "levels", where);
        // The cap equals LevelsPerWorld. Fewer levels are fine, even none.
        if (levels.size() > 20) c.Fail(where + ".levels", "a world holds at most 20 levels");
        for (std::size_t l = 0; l < levels.size(); ++l)
            world.levels.push_back(ReadLevel(c, levels[l], where + ".levels[" + std::to_string(l) + "]"));
        s.listOfWorlds.push_back(std::move(world));
    }
    return s;
}

LevelsStorage LoadLevelsStorage(const std::filesystem::path& file) {
    return LevelsStorageFromJson(engine::ReadJsonFile(file), file.string());
}

// Mirrors the reader field by field: sounds go out as names, the world type as a number.
json LevelsStorageToJson(const LevelsStorage& s) {
    json j;
    json offs = json::array();
    for (float f : s.offsetsY) offs.push_back(Num(f));
    j["placement"] = json{{"coinOffset", Num(s.coinOffset)},
                          {"wallOffsetFromStart", s.wallOffsetFromStart},
                          {"wallOffsetFromFinish", s.wallOffsetFromFinish},
                          {"wallsInParabola", s.wallsInParabola},
                          {"firstUndestroyableWallFactor", Num(s.firstUndestroyableWallFactor)},
                          {"lastUndestroyableWallFactor", Num(s.lastUndestroyableWallFactor)},
                          {"offsetsY", offs}};
    j["coinPrefab"] = s.coinPrefab;
    j["keyPrefab"] = s.keyPrefab;
    j["bonusWallPrefabs"] = json::array();
    for (const auto& o : s.bonusWallPrefabs) j["bonusWallPrefabs"].push_back(ObstacleJson(o));
    j["listOfWorlds"] = json::array();
    for (const World& w : s.listOfWorlds) {
        json wj;
        wj["worldType"] = static_cast<int>(w.worldType);
        wj["startPrefab"] = w.startPrefab;
        wj["finishPrefab"] = w.finishPrefab;
        wj["roadPrefabs"] = w.roadPrefabs;
        // Optional names are left out when empty, because the reader takes a missing key but
        // refuses an empty string.
        if (!w.roadSpacingName.empty()) wj["roadSpacing"] = w.roadSpacingName;
        wj["decorationPrefabs"] = w.decorationPrefabs;
        if (!w.finishDecorationPrefab.empty()) wj["finishDecorationPrefab"] = w.finishDecorationPrefab;
        wj["walls"] = json::array();
        for (const auto& o : w.walls) wj["walls"].push_back(ObstacleJson(o));
        wj["traps"] = json::array();
        for (const auto& o : w.traps) wj["traps"].push_back(ObstacleJson(o));
        wj["levels"] = json::array();
        for (const Level& l : w.levels)
            wj["levels"].push_back(
                json{{"isNewbie", l.isNewbie}, {"maxObstacles", l.maxObstacles}, {"points", PointsJson(l.points)}});
        j["listOfWorlds"].push_back(std::move(wj));
    }
    return j;
}

std::string FormatLevelsJson(const json& j) {
    std::ostringstream out;
    Format(j, 0, out);
    out << "\n";
    return out.str();
}

// The text is complete before any file is opened, and it goes to a neighbour with ".tmp" added to
// its name. If writing fails, the exception leaves the existing catalogue as it was; the next save
// truncates a leftover temporary file.
void SaveLevelsStorage(const LevelsStorage& storage, const std::filesystem::path& file) {
    const std::string text = FormatLevelsJson(LevelsStorageToJson(storage));
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, which some platforms refuse for an
        // open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw AssetError(file.string() + ": cannot write");
        out << text;
        // Flushing pushes buffered text out now, so that a full disk shows up in the check below
        // and not unnoticed in the destructor.
        out.flush();
        if (!out) throw AssetError(file.string() + ": cannot write");
    }
    // Both paths share a directory, so this replaces the old file without copying. A failure here
    // throws filesystem_error, not AssetError.
    std::filesystem::rename(tmp, file);
}

}  // namespace game
