/*
 * Plays a whole composed game with seeded random input and stops at the first broken rule. On each
 * frame Run lets Act send window events through the input bridge, syncs the viewport, advances the
 * game by one frame and has Check test the profile, the screens and the store file. Input, the
 * choice of screen and the seed of each new game draw from the one generator, so adding, removing
 * or reordering a draw changes what a seed plays. Start builds the game and then the bridge over
 * its scene, input and canvas; teardown drops the bridge first. The clock, the generator and the
 * counts live on across restarts.
 */
#include "app/monkey/Monkey.h"

#include <algorithm>
#include <sstream>

#include "engine/FilePrefsStore.h"
#include "engine/Json.h"
#include "engine/StoreText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIInput.h"
#include "game/core/GameManager.h"
#include "game/profile/JsonDateTime.h"
#include "game/profile/PlayerSave.h"
#include "game/ui/framework/UIController.h"
#include "render/InputBridge.h"
#include "render/Renderer.h"

namespace monkey {

namespace fs = std::filesystem;
using Kind = render::WindowEvent::Kind;
using Key = render::WindowEvent::Key;

namespace {

// Phone shapes and a desktop window wider than the game (its sides are pillarbox).
constexpr glm::ivec2 kScreens[] = {{1080, 1920}, {720, 1560}, {1536, 2048}, {1280, 720}};

// 2026-01-01 as a file time; the clock only moves with the frames and the restarts.
constexpr std::int64_t kStartTime =
    game::JsonDateTime::UnixEpochTicks + 1'767'225'600LL * game::JsonDateTime::TicksPerSecond;

// The component a press at this object reaches: the nearest pointer handler up the tree.
engine::GameObject* Receiver(engine::GameObject* hit) {
    // The walk begins at the hit object itself and ends at the nearest handler, even one that is
    // not interactable, so a disabled button still hides what is above it. A null hit gives null.
    for (engine::GameObject* go = hit; go;) {
        if (go->GetComponent<engine::Selectable>() || go->GetComponent<engine::EventTrigger>()) return go;
        engine::Transform* up = go->transform().parent();
        go = up ? up->gameObject() : nullptr;
    }
    return nullptr;
}

// Something of it is drawn (a bare layout group of a hidden panel is not).
bool Drawn(const engine::GameObject& go) { return go.GetComponentInChildren<engine::Graphic>() != nullptr; }

}  // namespace

// Zero is allowed, and all the negative fields go into one text: soft coins -5 and keys -1 give
// "negative wallet: soft coins -5, keys -1".
std::string WalletProblem(const game::Player& p) {
    const game::Currency& c = p.currency;
    std::ostringstream out;
    auto field = [&out](const char* name, std::int32_t v) {
        // A write position above 0 means a field is already listed, so the comma comes only from
        // the second one on.
        if (v < 0) out << (out.tellp() > 0 ? ", " : "") << name << " " << v;
    };
    field("soft coins", c._soft);
    field("hard coins", c._hard);
    field("keys", c.collectedKey);
    field("the level's soft coins", c._softTmp);
    field("the level's hard coins", c._hardTmp);
    field("offline coins", c.moneyForAllTime);
    return out.str().empty() ? std::string() : "negative wallet: " + out.str();
}

std::string WornProblem(const game::Player& p, bool inRun) {
    auto owned = [&p](game::HeroType h, game::SkinType s) {
        const game::PlayerHero* hero = p.GetPalyerHeroByType(h);
        // A hero the profile has no entry for counts as not owned, just like a missing skin.
        return hero && hero->HasSkin(s);
    };
    auto name = [](game::HeroType h, game::SkinType s) {
        return "hero " + std::to_string(static_cast<int>(h)) + " skin " + std::to_string(static_cast<int>(s));
    };
    if (!owned(p.currentHero, p.currentSkin))
        return "the chosen " + name(p.currentHero, p.currentSkin) + " is not owned";
    // The fitted pair is tested only during a run; outside one it may be a hero that is not owned.
    if (inRun && !owned(p.fittedHero, p.fittedSkin))
        return "the run is played with " + name(p.fittedHero, p.fittedSkin) + ", which is not owned";
    return {};
}

bool SomeScreenShown() {
    for (game::IInterfacePanel* panel : game::UIController::InterfacePanels) {
        // The list holds interfaces, so the cast crosses over to the component side; a panel that
        // is no component is skipped.
        auto* c = dynamic_cast<engine::Component*>(panel);
        if (!c || !c->gameObject()->activeInHierarchy()) continue;
        for (engine::Transform* child : c->gameObject()->transform().children())
            if (Drawn(*child->gameObject())) return true;
    }
    return false;
}

std::vector<engine::GameObject*> PressableButtons(engine::Scene& scene, const engine::UIInput& input) {
    std::vector<engine::GameObject*> out;
    for (const auto& o : scene.objects()) {
        auto* s = o->GetComponent<engine::Selectable>();
        auto* rt = o->GetComponent<engine::RectTransform>();
        if (!s || !rt || !s->IsInteractable() || o->destroyPending()) continue;
        // The ray must come back to this very object. A press on a button's label climbs to the
        // button, while a button covered by another handler, or not hit at all, is left out.
        if (Receiver(input.Raycast(rt->worldRect().center())) == o.get()) out.push_back(o.get());
    }
    return out;
}

std::set<std::string> ShownScreens(engine::Scene& scene) {
    std::set<std::string> out;
    for (const auto& o : scene.objects()) {
        // Only active canvases at the root of the scene are searched; their children are the
        // panels, and the panels' children the contents that get listed.
        if (o->transform().parent() || !o->activeInHierarchy() || !o->GetComponent<engine::Canvas>()) continue;
        for (engine::Transform* panel : o->transform().children()) {
            if (!panel->gameObject()->activeInHierarchy()) continue;
            for (engine::Transform* content : panel->children())
                if (Drawn(*content->gameObject()))
                    out.insert(panel->gameObject()->name + "/" + content->gameObject()->name);
        }
    }
    return out;
}

std::optional<std::string> SavedText(const fs::path& storeFile) {
    // No file and no profile key both give nothing, while a file that reads badly throws, so a
    // caller can tell damage from absence.
    if (!fs::exists(storeFile)) return std::nullopt;
    const engine::StoreReading reading = engine::ReadStoreText(composed::ReadFile(storeFile));
    if (!reading.Whole()) throw std::runtime_error(reading.problem);
    const auto it = reading.values.find("_playerSave");
    if (it == reading.values.end()) return std::nullopt;
    return it->second;
}

std::string SavedProblem(const fs::path& storeFile, const game::Player& held) {
    std::optional<std::string> text;
    try {
        text = SavedText(storeFile);
    } catch (const std::exception& e) {
        return std::string("the store file does not read: ") + e.what();
    }
    if (!text) return "no profile is saved";
    const game::PlayerSave::Reading read = game::PlayerSave::Read(*text);
    if (!read.player) return "the saved profile does not read: " + read.problem;
    // A player can come back even when some of its fields were unreadable or mended, so these
    // lists are tested before the profiles are compared.
    if (!read.unread.empty()) return "the saved profile's " + read.unread.front() + " does not read";
    // The game never saves a number it could not play with.
    if (!read.mended.empty()) return "the saved profile's " + read.mended.front();
    if (!read.damage.empty()) return "the saved profile is " + read.damage;
    // Both profiles go through the same ToJson, so fields are compared and not the saved text.
    const engine::json saved = game::PlayerSave::ToJson(*read.player), mine = game::PlayerSave::ToJson(held);
    if (saved == mine) return {};
    std::string differ;
    for (const auto& [key, value] : mine.items())
        if (!saved.contains(key) || saved[key] != value)
            differ += " " + key + " saved " + (saved.contains(key) ? saved[key].dump() : "nothing") + " held " +
                      value.dump() + ";";
    return "the saved profile differs from the held one:" + differ;
}

Monkey::Monkey(fs::path dir, std::uint64_t seed) : dir_(std::move(dir)), seed_(seed), random_(seed), now_(kStartTime) {
    Start();
}

Monkey::~Monkey() {
    bridge_.reset();
    game_.reset();
}

void Monkey::Start() {
    // The game's own seed is drawn too, so each restart plays on with a new one.
    game_ = std::make_unique<composed::Game>(dir_, random_.NextUInt());
    // The game asks for the time through this monkey, so it sees now_ as it stands at each call.
    game_->ctx->playerStorage->utcNow = [this] { return now_; };
    screen_ = kScreens[random_.Range(0, static_cast<int>(std::size(kScreens)))];
    bridge_ = std::make_unique<render::InputBridge>(game_->ctx->scene, game_->ctx->input, game_->ctx->canvas);
    // Held fingers and keys belong to the game before; kept, they would send releases to a new
    // game that never saw the presses.
    fingers_.clear();
    keyFramesLeft_ = -1;
    awayFramesLeft_ = -1;
    screens_.clear();
    sameScreenWithoutButton_ = 0;
    wasInRun_ = false;
}

// The program closed as its window is (the game is told, then torn down, and saves as it
// goes) and started again on the same folder, some time later.
void Monkey::Restart() {
    Send({Kind::Close});
    // A copy, taken after the close event and before the game is destroyed, since the comparison
    // below needs it afterwards.
    game::Player held = game_->player();
    held.timeLastSession.value = now_;  // the stamp of the save on the way out
    bridge_.reset();
    game_.reset();
    ++counts_.restarts;
    // The held profile is gone with the game: what it saved on the way out must be it.
    if (std::string why = SavedProblem(dir_ / "prefs.json", held); !why.empty())
        restartProblem_ = "after a close " + why;
    // The time away is drawn in whole seconds, under 4 * 3600 = 14400, and is added only after the
    // comparison, which needs the time of the closing save.
    now_ += static_cast<std::int64_t>(random_.Range(0, 4 * 3600)) * game::JsonDateTime::TicksPerSecond;
    Start();
}

void Monkey::Send(render::WindowEvent e) { bridge_->Handle(e); }

glm::vec2 Monkey::ToScreen(glm::vec2 c) const {
    const auto* canvas = game_->ctx->canvas->GetComponent<engine::Canvas>();
    const float s = canvas->scaleFactor();
    // Canvas points count up from the bottom, window points down from the top, so y is flipped.
    // With a viewport from x 300 down to y 720 and scale 0.5, canvas (100, 200) becomes (350,
    // 620).
    const engine::Rect vp = canvas->viewportRect();
    return {vp.min.x + c.x * s, vp.max.y - c.y * s};
}

glm::vec2 Monkey::RandomPoint() {
    const float x = random_.Range(0.f, static_cast<float>(screen_.x));
    return {x, random_.Range(0.f, static_cast<float>(screen_.y))};
}

void Monkey::Act() {
    // Fingers held go on moving (a drag) and let go when their time is up.
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        // A finger with 0 frames is let go at the next call, one with 3 stays for three calls and
        // goes up on the fourth.
        if (it->framesLeft-- > 0) {
            if (it->velocity != glm::vec2(0.f)) {
                it->at += it->velocity;
                Send({Kind::PointerMove, it->at, Key::None, it->id});
            }
            ++it;
        } else {
            Send({Kind::PointerUp, it->at, Key::None, it->id});
            // erase returns the next finger, so this branch must not advance the iterator itself.
            it = fingers_.erase(it);
        }
    }
    // The count runs down to 0, sends the release and ends at -1, which means the key is not held.
    if (keyFramesLeft_ >= 0 && keyFramesLeft_-- == 0) Send({Kind::KeyUp, {}, Key::Jump});
    if (awayFramesLeft_ >= 0) {
        if (awayFramesLeft_-- > 0) return;  // nothing reaches a window without focus
        Send({iconified_ ? Kind::Restore : Kind::FocusGained});
        ++counts_.focusChanges;
    }

    // One draw picks at most one new action from adjoining bands: 0.075 falls between 0.07 and
    // 0.08 and starts a drag. With the default restart chance the bands end at 0.1118, so about 89
    // frames in 100 start nothing.
    const float roll = random_.value();
    auto press = [this](glm::vec2 at, int frames, glm::vec2 velocity) {
        int id = 0;
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) ++id;
        // The lowest free id is used, from 0 to 2; with three fingers down the press is dropped.
        if (id > 2) return;
        fingers_.push_back({id, frames, at, velocity});
        Send({Kind::PointerDown, at, Key::None, id});
        ++counts_.presses;
    };
    if (roll < 0.05f) {
        // A shown button, anywhere on it.
        const auto buttons = PressableButtons(game_->ctx->scene, game_->ctx->input);
        if (buttons.empty()) return;
        const engine::Rect r = buttons[random_.Range(0, static_cast<int>(buttons.size()))]
                                   ->GetComponent<engine::RectTransform>()
                                   ->worldRect();
        // Drawn on its own line because the order of evaluation of call arguments is not fixed,
        // and two draws in one call could swap x and y.
        const float u = random_.Range(0.1f, 0.9f);
        const glm::vec2 at = r.min + (r.max - r.min) * glm::vec2(u, random_.Range(0.1f, 0.9f));
        // Button rectangles are in canvas units and need converting; RandomPoint already gives
        // window pixels.
        press(ToScreen(at), random_.Range(0, 8), glm::vec2(0.f));
        ++counts_.buttonPresses;
    } else if (roll < 0.07f) {
        press(RandomPoint(), random_.Range(0, 30), glm::vec2(0.f));
    } else if (roll < 0.08f) {
        const float dx = random_.Range(-40.f, 40.f);
        // The velocity is added on each frame: 20 pixels over 10 frames drags 200 pixels.
        press(RandomPoint(), random_.Range(3, 40), glm::vec2(dx, random_.Range(-40.f, 40.f)));
        ++counts_.drags;
    } else if (roll < 0.10f) {
        // While the key is down a second press is not sent, and the roll is spent.
        if (keyFramesLeft_ < 0) {
            Send({Kind::KeyDown, {}, Key::Jump});
            keyFramesLeft_ = random_.Range(0, 20);
            ++counts_.keys;
        }
    } else if (roll < 0.105f) {
        Send({Kind::KeyDown, {}, Key::Back});
        Send({Kind::KeyUp, {}, Key::Back});
        ++counts_.keys;
    } else if (roll < 0.108f) {
        const glm::vec2 at = RandomPoint();
        Send({Kind::Scroll, at, Key::None, 0, glm::vec2(0.f, random_.Range(-3.f, 3.f))});
    } else if (roll < 0.111f) {
        // Remembered so that the return sends the matching event, Restore after Iconify and
        // FocusGained after FocusLost.
        iconified_ = random_.value() < 0.5f;
        Send({iconified_ ? Kind::Iconify : Kind::FocusLost});
        awayFramesLeft_ = random_.Range(1, 180);
        ++counts_.focusChanges;
        // Makes Run test the save right after Act, before a game frame could write it late.
        pauseMoment_ = true;
    } else if (roll < 0.111f + restartChance) {
        // Must stay the last step: the game and bridge used above are replaced here.
        Restart();
    }
}

std::string Monkey::Check() {
    const game::Player& p = game_->player();
    if (std::string why = WalletProblem(p); !why.empty()) return why;
    const bool inRun = game::GameManager::GameState == game::GameState::InGame;
    if (std::string why = WornProblem(p, inRun); !why.empty()) return why;
    if (!SomeScreenShown()) return "no screen is shown";

    engine::Scene& scene = game_->ctx->scene;
    const std::set<std::string> screens = ShownScreens(scene);
    // A change of screens or one pressable button starts the count again. With kWayOutFrames at
    // 1200, the 1201st counted frame in a row fails.
    if (screens != screens_ || !PressableButtons(scene, game_->ctx->input).empty()) {
        sameScreenWithoutButton_ = 0;
        screens_ = screens;
    } else if (++sameScreenWithoutButton_ > kWayOutFrames) {
        std::string names;
        for (const std::string& s : screens) names += " " + s;
        return "no way out: " + std::to_string(sameScreenWithoutButton_) + " frames without a button to press on" +
               names;
    }
    counts_.longestWithoutButton = std::max(counts_.longestWithoutButton, sameScreenWithoutButton_);

    // No save is pending while the game holds what it last wrote: then the store file must
    // give it back.
    const std::string written = game_->ctx->prefs->GetString("_playerSave");
    // An empty text means nothing is stored yet, and a difference means a save is still pending;
    // neither is an error here.
    if (written.empty() || game::PlayerSave::Write(p) != written) return {};
    // The file is compared on each such frame, but the count rises only when the written text has
    // changed.
    if (written != lastChecked_) ++counts_.saveChecks;
    lastChecked_ = written;
    return SavedProblem(dir_ / "prefs.json", p);
}

// The repeat length is one more than the frames completed. A failure in Act after 41 full frames
// needs a 42nd to show again; one found by Check is already counted, and the extra frame does no
// harm.
std::string Monkey::Fail(const std::string& what) const {
    return "monkey seed " + std::to_string(seed_) + " frame " + std::to_string(counts_.frames) + ": " + what +
           " (repeat: SMASHWAY_MONKEY_SEED=" + std::to_string(seed_) +
           " SMASHWAY_MONKEY_FRAMES=" + std::to_string(counts_.frames + 1) + ")";
}

std::optional<std::string> Monkey::Run(long frames) {
    for (long i = 0; i < frames; ++i) {
        // Act only sets these two, so they are cleared here or an old pause or problem would be
        // reported again.
        pauseMoment_ = false;
        restartProblem_.clear();
        Act();
        if (!restartProblem_.empty()) return Fail(restartProblem_);
        // An application pause saves at once: nothing may be left pending.
        if (pauseMoment_) {
            // The held profile is compared with the preferences first and then with the file,
            // which tells a save never made from one that did not reach the disk.
            if (game::PlayerSave::Write(game_->player()) != game_->ctx->prefs->GetString("_playerSave"))
                return Fail("an application pause left the held profile unsaved");
            if (std::string why = SavedProblem(dir_ / "prefs.json", game_->player()); !why.empty())
                return Fail("at an application pause " + why);
        }
        // Done on each frame because a restart in Act may have picked another screen size.
        render::SyncViewport(game_->ctx->scene, screen_.x, screen_.y);
        game_->Frames(1);
        now_ += game::JsonDateTime::TicksPerSecond / 60;
        ++counts_.frames;
        if (afterStep) afterStep(*this);
        const bool inRun = game::GameManager::GameState == game::GameState::InGame;
        // Counts the change into a run, not the frames spent in it.
        if (inRun && !wasInRun_) ++counts_.runs;
        wasInRun_ = inRun;
        if (std::string why = Check(); !why.empty()) return Fail(why);
    }
    return std::nullopt;
}

}  // namespace monkey
