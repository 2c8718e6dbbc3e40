// The run screens as objects of the screen canvas: panel switcher, top bar with settings,
// main menu with the boosts group, in-game display, result, promo, rate-us and consent, and
// the rewarded-video service. Layouts are at the 1080 x 1920 reference (y up); the canvas is
// at least that large on every screen shape, and content anchored to the screen edges sits
// under a safe-area container (ui::SafeArea) so notches and home bars leave it clear.
#include <memory>
#include <string>

#include "app/Composers.h"
#include "app/ui/UiBuilder.h"
#include "engine/PrefabRegistry.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/services/ADS.h"
#include "game/ui/framework/ButtonStateLook.h"
#include "game/ui/framework/UIController.h"
#include "game/ui/framework/UIInfoPanelController.h"
#include "game/ui/run/GamePanelController.h"
#include "game/ui/run/JumpHintCanvas.h"
#include "game/ui/run/MainPanelController.h"
#include "game/ui/run/PausePanelController.h"
#include "game/ui/run/PromoPanelController.h"
#include "game/ui/run/RateUsPanelController.h"
#include "game/ui/run/ResultPanelController.h"
#include "game/ui/run/UIBonusElement.h"
#include "game/ui/run/UiGDRP.h"
#include "sdk/RewardedVideoHouse.h"

namespace app {

namespace {

using ui::Layout;
namespace colors = ui::colors;

// Names under which RegisterTemplates files the two icon builders. The top bar and the in-game
// display are handed the same constants as their template names, so a rename has to happen here
// and not at one of the uses.
constexpr const char* kCoinFly = "run.CoinFlyIcon";
constexpr const char* kPickupIcon = "run.PickupIcon";
// Height kept free for the top bar, in reference units. The strip itself is 240 - 40 = 200 tall
// and starts 20 down, which leaves a margin of 20 above and below it. The main menu, which is on
// another canvas, subtracts the same constant from its header positions, so changing it moves both
// together.
constexpr float kTopBar = 240.f;

// Build settings of the store link and the privacy page.
constexpr const char* kPackageId = "com.smashway.game";
constexpr const char* kPrivacyUrl = "https://smashway.example.org/privacy";

// Wraps a raw pointer in a Ref with the type deduced from the argument, so a list of Refs can be
// filled without spelling out the component type.
template <class T>
engine::Ref<T> R(T* p) {
    return engine::Ref<T>(p);
}

// Has to run before ComposeGamePanel, which asks the registry for spares of kPickupIcon as its
// last step.
void RegisterTemplates(GameContext& ctx) {
    // Takes a sprite and a size and returns the builder that the registry keeps. The builder runs
    // after this function has returned, so it captures by value. What it copies is the pointer and
    // not the text, so pass string literals or other text that outlives the registry.
    auto icon = [](const char* sprite, float size) {
        return [sprite, size](engine::Scene& scene, engine::Transform* parent) {
            auto* go = scene.CreateGameObject(sprite, parent);
            go->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.f, 0.f}, {size, size});
            auto* img = go->AddComponent<engine::Image>();
            img->sprite = sprite;
            // These icons fly across the screen over buttons and the jump area; as raycast targets
            // they would swallow taps meant for what lies under them.
            img->raycastTarget = false;
            img->preserveAspect = true;
            return go;
        };
    };
    ctx.scene.prefabs().Register(kCoinFly, icon("coin", 80.f));
    ctx.scene.prefabs().Register(kPickupIcon, icon("coin", 90.f));
}

// ---- top bar and settings --------------------------------------------------------------

// The Game speed row: one button per choice, the stored one lit. A device setting, stored
// as it is picked (it is not part of the profile the Save button writes).
struct GameSpeedRow : engine::Component {
    // Plain pointer that doesn't own the storage, so the context has to keep the storage alive as
    // long as the row. While it is null, Show falls back to the first speed in kGameSpeeds, and a
    // tap changes nothing.
    game::PlayerStorage* storage = nullptr;
    // Speed in percent paired with the image of its button. The images belong to children of this
    // row, so the pointers are good for as long as the row keeps its buttons.
    std::vector<std::pair<int, engine::Image*>> choices;
    // Repaints whenever the row becomes enabled, so a speed changed somewhere else in the meantime
    // shows correctly the next time the row appears.
    void OnEnable() override { Show(); }
    void Show() {
        // The lit button is worked out from the storage each time and not remembered here. If the
        // stored speed matches none of the choices, no button is lit.
        const int chosen = storage ? storage->GameSpeed() : game::PlayerStorage::kGameSpeeds[0];
        for (auto& [percent, image] : choices) image->color = percent == chosen ? colors::Green : colors::PanelLight;
    }
};

// Builds the label and the speed buttons in a 700 wide row. y is the offset of the row from the
// top edge of the window, so it is negative to go down.
void ComposeGameSpeedRow(GameContext& ctx, engine::GameObject* window, float y) {
    auto* row = ui::Group(window, "GameSpeedRow", Layout::At({0.5f, 1.f}, {0, y}, {700, 140}));
    ui::Label(row, "GameSpeedLabel", Layout::At({0.f, 0.5f}, {0, 0}, {200, 120}), "Game speed",
              {.fontSize = 50.f, .alignment = engine::Text::Align::Left});
    auto* speeds = row->AddComponent<GameSpeedRow>();
    speeds->storage = ctx.playerStorage.get();
    // Offsets are measured from the right edge of the row. Three choices land at -328, -164 and 0;
    // each button is 158 wide, so a step of 164 leaves gaps of 6. Together they take 328 + 158 =
    // 486 of the 700 units, and the 200 wide label fits in the 214 left over. A fourth choice
    // would start at 164, outside the row, so the start value has to change with the number of
    // speeds.
    float x = -2.f * 164.f;  // 100 % on the left
    for (int percent : game::PlayerStorage::kGameSpeeds) {
        const std::string text = std::to_string(percent) + " %";
        auto b = ui::MakeButton(row, "GameSpeed" + std::to_string(percent), Layout::At({1.f, 0.5f}, {x, 0}, {158, 140}),
                                ui::Style("button", colors::PanelLight, text, 40.f));
        x += 164.f;
        speeds->choices.emplace_back(percent, b.image);
        // The listener outlives the loop, so it copies the row pointer and this button's percent.
        // It stores the speed first and repaints second: Show reads the storage back, so in the
        // other order the old button would stay lit.
        b.button->onClick.AddListener([speeds, percent] {
            if (speeds->storage) speeds->storage->SetGameSpeed(percent);
            speeds->Show();
        });
    }
    // The component was added before its list of buttons existed, so the first painting has to
    // wait until the loop has filled it.
    speeds->Show();
}

// Builds the coin counters and the settings window under one root on the overlay canvas, and hands
// their parts to a single controller. The overlay sorts above the screen canvas, so the bar stays
// visible over the menu and result panels.
void ComposeTopBar(GameContext& ctx, engine::GameObject* overlay) {
    auto* root = ui::Group(overlay, "TopBar", Layout::Fill());
    // The root is off while the tree is built, because a component added to an active object would
    // wake with its references still unset. Line up new references before the root is switched on
    // again at the end; the other panels below follow the same pattern.
    root->SetActive(false);
    auto* safe = ui::SafeArea(root, "TopBarSafeArea");
    auto* container = ui::Group(safe, "TopBarContainer", Layout::Fill());
    auto* strip = ui::Panel(container, "TopBarStrip", Layout::Band(1.f, -20.f, kTopBar - 40.f), colors::Panel);
    auto* hardIcon = ui::Image(strip, "HardCoinIcon", Layout::At({0.f, 0.5f}, {40, 0}, {110, 110}), "hard_coin");
    auto* hardText = ui::Label(strip, "HardCoinText", Layout::At({0.f, 0.5f}, {160, 0}, {260, 100}), "0",
                               {.fontSize = 64.f, .alignment = engine::Text::Align::Left});
    auto* softIcon = ui::Image(strip, "SoftCoinIcon", Layout::At({0.f, 0.5f}, {440, 0}, {110, 110}), "coin");
    auto* softText = ui::Label(strip, "SoftCoinText", Layout::At({0.f, 0.5f}, {560, 0}, {300, 100}), "0",
                               {.fontSize = 64.f, .alignment = engine::Text::Align::Left});
    auto settings = ui::MakeButton(strip, "SettingsButton", Layout::At({1.f, 0.5f}, {-30, 0}, {140, 140}),
                                   ui::Style("gear", colors::PanelLight, "", 56.f));
    // Sits outside the safe area and between the strip and the settings panel in child order.
    // Later children lie over earlier ones, so flying coins pass over the strip but under an open
    // settings window.
    auto* flyLayer = ui::Group(root, "CoinFlyLayer", Layout::Fill());

    // A child of the root and not of the safe-area container, so its dimmed background reaches the
    // screen edges, behind notches too. The window is centred and 860 wide, which leaves 110 units
    // on each side of a 1080 wide canvas.
    auto* settingsPanel = ui::Group(root, "SettingsPanel", Layout::Fill());
    auto* dim = ui::Image(settingsPanel, "SettingsBackground", Layout::Fill(), "", colors::Dim, true);
    auto settingsWindow = ui::MakeWindow(settingsPanel, "SettingsWindow", Layout::Center({0, 0}, {860, 1460}),
                                         "Settings", 80.f, "CloseSettingsButton");
    auto* window = settingsWindow.go;
    // The rows step down by 160: 140 for the row and 20 for the gap. The five toggles start at
    // -210 and the speed row follows at -1010, ending 1150 below the top. The save button's upper
    // edge is 1460 - 60 - 160 = 1240 below the top, so 90 units are free; one more row of this
    // height would run into the button.
    auto music = ui::MakeToggle(window, "MusicToggle", Layout::At({0.5f, 1.f}, {0, -210}, {700, 140}), "Music");
    auto sound = ui::MakeToggle(window, "SoundToggle", Layout::At({0.5f, 1.f}, {0, -370}, {700, 140}), "Sound");
    auto vibration =
        ui::MakeToggle(window, "VibrationToggle", Layout::At({0.5f, 1.f}, {0, -530}, {700, 140}), "Vibration");
    auto calm = ui::MakeToggle(window, "ReduceFlashingToggle", Layout::At({0.5f, 1.f}, {0, -690}, {700, 140}),
                               "Reduce flashing", false);
    auto larger = ui::MakeToggle(window, "LargerTextToggle", Layout::At({0.5f, 1.f}, {0, -850}, {700, 140}),
                                 "Larger text", false);
    ComposeGameSpeedRow(ctx, window, -1010);
    auto save = ui::MakeButton(window, "SaveButton", Layout::At({0.5f, 0.f}, {0, 60}, {520, 160}),
                               ui::Style("button", colors::Green, "Save", 56.f));
    auto& close = settingsWindow.close;

    auto* bar = root->AddComponent<game::UIInfoPanelController>();
    bar->playerStorageSO = ctx.playerStorage.get();
    bar->gameStorageSO = ctx.gameStorage.get();
    bar->soundEventSO = ctx.soundEvent.get();
    bar->container = container;
    bar->panelContainer = ui::RectOf(strip);
    bar->currencyHard = hardText;
    bar->currencySoft = softText;
    bar->settingsButton = settings.button;
    bar->closeSettingsButton = close.button;
    bar->saveButton = save.button;
    bar->musicButton = music.toggle;
    bar->soundButton = sound.toggle;
    bar->vibrationButton = vibration.toggle;
    bar->reduceFlashingButton = calm.toggle;
    bar->largerTextButton = larger.toggle;
    bar->settingsPanel = settingsPanel;
    bar->settingsContainer = window;
    bar->backgroundImage = dim;
    // A registry name and not an object: it works because RegisterTemplates has already filed a
    // builder under it.
    bar->animPrefab = kCoinFly;
    bar->animContainer = flyLayer;
    // The flight target and the shake rectangle on the next line are the same soft coin icon, so
    // the icon that the coins reach is also the one that shakes. The hard coin icon takes part in
    // neither.
    bar->animTarget = ui::RectOf(softIcon->gameObject());
    bar->coinShakeRect = ui::RectOf(softIcon->gameObject());
    (void)hardIcon;
    // Wakes the controller now that its references are complete. Anything assigned after this line
    // comes too late for its wake-up code.
    root->SetActive(true);
}

// ---- main menu ---------------------------------------------------------------------------

void ComposeBonusElement(GameContext& ctx, engine::GameObject* group, const std::string& name, float x,
                         game::UIBonusElementType type) {
    // Three of these 320 wide cards sit at -340, 0 and 340, so they are 20 apart and take 1000 of
    // the group's 1040 units. The card is off until the element at the end of this function has
    // its references.
    auto* card = ui::Group(group, name, Layout::At({0.5f, 0.5f}, {x, 0}, {320, 300}));
    card->SetActive(false);
    auto button =
        ui::MakeButton(card, name + "Button", Layout::Fill(), ui::Style("button", colors::PanelLight, "", 56.f));
    // The last branch is a catch-all: a new element type would get the offline icon until it has a
    // case of its own.
    auto* iconName = type == game::UIBonusElementType::SpeedFury  ? "upgrade_speed"
                     : type == game::UIBonusElementType::TimeFury ? "upgrade_time"
                                                                  : "upgrade_offline";
    ui::Image(button.go, "Icon", Layout::At({0.5f, 1.f}, {0, -62}, {90, 90}), iconName);
    auto* header = ui::Label(button.go, "Header", Layout::Band(1.f, -10.f, 60.f), "", {.fontSize = 40.f});
    auto* levelGroup =
        ui::Image(button.go, "LevelContainer", Layout::At({0.f, 1.f}, {10, -66}, {64, 64}), "circle", colors::Orange);
    auto* level = ui::Label(levelGroup->gameObject(), "LevelText", Layout::Fill(), "1", {.fontSize = 40.f});
    // Built on each card, but handed to the element only when the type is OfflineMoney. On the
    // other two cards nothing refers to it again, and the level label is used instead.
    auto* offlineRate = ui::Label(button.go, "RateText", Layout::At({0.5f, 0.f}, {0, 96}, {300, 54}), "",
                                  {.fontSize = 40.f, .color = colors::Gold});
    auto* cost =
        ui::Label(button.go, "CostText", Layout::At({0.5f, 0.f}, {30, 30}, {220, 70}), "x0", {.fontSize = 48.f});
    // The coin badge and the video badge take the same 70 x 70 spot to the left of the cost text,
    // one for paying with coins and one for paying with a video. The element gets both objects,
    // and showing both at once would draw one over the other.
    auto* costBadge = ui::Image(button.go, "CostContainer", Layout::At({0.f, 0.f}, {20, 30}, {70, 70}), "coin");
    auto* videoBadge = ui::Image(button.go, "RevardContainer", Layout::At({0.f, 0.f}, {20, 30}, {70, 70}), "video");
    auto* element = card->AddComponent<game::UIBonusElement>();
    element->uIBonusElementType = type;
    element->playerStorage = ctx.playerStorage.get();
    element->gameStorageSO = ctx.gameStorage.get();
    element->soundEvent = ctx.soundEvent.get();
    element->headerText = header;
    // The offline element shows its rate in its own label; the others their next level.
    element->levelText = type == game::UIBonusElementType::OfflineMoney ? offlineRate : level;
    // Handed over for the offline card as well, although that card's levelText lies outside this
    // badge. Hiding the badge there leaves the rate visible; on the other cards it would take the
    // level number with it.
    element->levelTextContainer = levelGroup->gameObject();
    element->costText = cost;
    element->button = button.button;
    element->costContainer = costBadge->gameObject();
    element->revardContainer = videoBadge->gameObject();
    card->SetActive(true);
}

// Keeps two layers apart: the root carries the controller and ends up active, while the container
// holds what the player sees and starts hidden. The controller gets the container as its
// panelContainer, so it can show and hide the menu without switching itself off.
void ComposeMainPanel(GameContext& ctx, engine::GameObject* canvas) {
    auto* root = ui::Group(canvas, "MainPanel", Layout::Fill());
    root->SetActive(false);
    auto* container = ui::Group(root, "MainPanelContainer", Layout::Fill());
    // Everything is anchored to the edges of the safe area: headers under the top bar, the
    // play button and the upgrade cards above the home bar, the meta buttons at the side.
    auto* safe = ui::SafeArea(container, "MainPanelSafeArea");
    // Behind the buttons: dragging here turns the hero on the stage.
    auto* drag = ui::TouchArea(safe, "HeroDragArea", Layout::Fill(0, 560, 0, kTopBar));
    // The headers stack down from the top bar. The name covers 250 to 350 below the safe edge, the
    // progress bar 370 to 420 and the level text 430 to 510.
    auto* world = ui::Label(safe, "WorldNameText", Layout::At({0.5f, 1.f}, {0, -kTopBar - 10}, {800, 100}), "World 1",
                            {.fontSize = 76.f});
    auto progress = ui::MakeBar(safe, "WorldProgress", Layout::At({0.5f, 1.f}, {0, -kTopBar - 130}, {700, 50}));
    auto* level = ui::Label(safe, "LevelText", Layout::At({0.5f, 1.f}, {0, -kTopBar - 190}, {560, 80}), "Level 1/20",
                            {.fontSize = 56.f});

    // The cards cover 440 to 740 above the safe edge, 50 clear of the play button, which ends at
    // 200 + 190 = 390. They reach above the lower edge of the drag area at 560, but they are built
    // after it and so lie over it, and a tap on a card goes to the card.
    auto* boosts = ui::Group(safe, "BoostsGroup", Layout::At({0.5f, 0.f}, {0, 440}, {1040, 300}));
    ComposeBonusElement(ctx, boosts, "SpeedFuryElement", -340.f, game::UIBonusElementType::SpeedFury);
    ComposeBonusElement(ctx, boosts, "TimeFuryElement", 0.f, game::UIBonusElementType::TimeFury);
    ComposeBonusElement(ctx, boosts, "OfflineMoneyElement", 340.f, game::UIBonusElementType::OfflineMoney);

    auto play = ui::MakeButton(safe, "TapToPlayButton", Layout::At({0.5f, 0.f}, {0, 200}, {680, 190}),
                               ui::Style("button", colors::Green, "TAP TO PLAY", 72.f));

    // Behind the shop button, centred on it (it turns and grows about its centre).
    auto* highlight = ui::Image(safe, "ShopHighlight", Layout::At({1.f, 0.5f}, {-130, 420}, {250, 250}), "rays",
                                glm::vec4(1.f, 0.9f, 0.4f, 0.6f));
    // A layout hangs an element by its anchor side, here the right edge, so the centre pivot has
    // to be set by hand. The x then fits the shop button: its right edge is 40 from the side and
    // it is 180 wide, so its centre is at -40 - 90 = -130. Moving or resizing the button means
    // working out this offset again.
    ui::RectOf(highlight->gameObject())->pivot = {0.5f, 0.5f};
    highlight->gameObject()->SetActive(false);
    auto shop = ui::MakeButton(safe, "ShopButton", Layout::At({1.f, 0.5f}, {-40, 420}, {180, 180}),
                               ui::Style("shop", colors::Blue, "", 56.f));
    // A child of the button, so it moves and scales with it. The offset of 20 lets it stick out
    // over the upper right corner; the other two side buttons use the same badge.
    auto* shopAttention = ui::Image(shop.go, "ShopAttention", Layout::At({1.f, 1.f}, {20, 20}, {70, 70}), "attention");
    // The side buttons are 240 apart and 180 tall, which leaves gaps of 60. The key slots hang 50
    // below this one, so the gap down to the task button is nearly used up.
    auto box = ui::MakeButton(safe, "KeyBoxButton", Layout::At({1.f, 0.5f}, {-40, 180}, {180, 180}),
                              ui::Style("box", colors::Orange, "", 56.f));
    auto* boxAttention = ui::Image(box.go, "KeyBoxAttention", Layout::At({1.f, 1.f}, {20, 20}, {70, 70}), "attention");
    auto task = ui::MakeButton(safe, "TaskButton", Layout::At({1.f, 0.5f}, {-40, -60}, {180, 180}),
                               ui::Style("tasks", colors::Green, "", 56.f));
    auto* taskAttention = ui::Image(task.go, "TaskAttention", Layout::At({1.f, 1.f}, {20, 20}, {70, 70}), "attention");

    // Added this early because the key slot loop below fills its keyIconImage list. The root is
    // still off, so the controller doesn't wake with a half-filled list.
    auto* menu = root->AddComponent<game::MainPanelController>();
    // A tap on the box while it is locked: the slots pulse and the hint says what opens it.
    auto* boxHint = ui::Image(safe, "KeyBoxHint", Layout::At({1.f, 0.5f}, {-240, 180}, {440, 110}), "panel",
                              glm::vec4(0.1f, 0.12f, 0.22f, 0.92f));
    // The key count is read once while the screen is composed, so the text doesn't follow a later
    // change of the parameter; a maximum of 3 gives "Collect 3 keys". Here the game storage is
    // used and not just passed on, so it has to exist before this function runs.
    ui::Label(boxHint->gameObject(), "KeyBoxHintText", Layout::Fill(16, 8, 16, 8),
              "Collect " + std::to_string(ctx.gameStorage->GameBaseParameters().MaxKeyCount()) + " keys",
              {.fontSize = 48.f});
    boxHint->gameObject()->SetActive(false);
    box.go->SetActive(false);  // the look's references are set before it wakes
    auto* boxLook = box.go->AddComponent<game::ButtonStateLook>();
    boxLook->button = box.button;
    boxLook->hint = boxHint->gameObject();
    boxLook->playerStorageSO = ctx.playerStorage.get();
    // The slots are centred under the box when there are three of them: i = 0, 1, 2 gives x = -60,
    // 0, 60, with gaps of 10 between 50 wide images. Another slot count needs another start value
    // to stay centred.
    for (int i = 0; i < game::GameBaseParameters::ShownKeySlots; ++i) {
        auto* slot = ui::Image(box.go, "KeySlot" + std::to_string(i),
                               Layout::At({0.5f, 0.f}, {-60.f + 60.f * static_cast<float>(i), -50}, {50, 50}), "lock");
        // Each slot goes into two lists: the menu gets the image and the box's look gets the
        // rectangle to pulse. Both are filled in the same pass, so an index means the same slot in
        // either one.
        menu->keyIconImage.push_back(R(slot));
        boxLook->marks.push_back(ui::RectOf(slot->gameObject()));
    }
    box.go->SetActive(true);
    menu->panelContainer = container;
    menu->playerStorageSO = ctx.playerStorage.get();
    menu->dependencyContainerSO = ctx.dependencyContainer.get();
    menu->gameStorageSO = ctx.gameStorage.get();
    menu->skinStorageSO = ctx.skinStorage.get();
    menu->soundEventSO = ctx.soundEvent.get();
    menu->tapToPlayButton = play.button;
    menu->playButtonRect = play.rect;
    menu->keyBoxButton = box.button;
    menu->keyAhtungIcon = boxAttention->gameObject();
    menu->shopButton = shop.button;
    menu->shopAhtungIcon = shopAttention->gameObject();
    menu->hightLight = ui::RectOf(highlight->gameObject());
    menu->taskButton = task.button;
    menu->taskAhtungIcon = taskAttention->gameObject();
    menu->worldProgressFill = progress.fill;
    menu->worldNameText = world;
    menu->levelText = level;
    menu->dragArea = drag;
    // Hidden before the root goes on, so the controller wakes without the menu flashing up for a
    // frame.
    container->SetActive(false);
    root->SetActive(true);
}

// ---- in-game display ---------------------------------------------------------------------

void ComposeGamePanel(GameContext& ctx, engine::GameObject* canvas, engine::GameObject* hintCanvas) {
    // Builds the display shown during a run. Most of it hangs under the container on the screen
    // canvas, but the tap hint is put on the separate hint canvas, and the panel holds references
    // into both.
    auto* root = ui::Group(canvas, "GamePanel", Layout::Fill());
    root->SetActive(false);
    auto* container = ui::Group(root, "GamePanelContainer", Layout::Fill());
    // Covers the whole container and not just the safe area, so a tap close to the screen edge
    // still counts as a jump. It is the first child, so controls added later, such as the pause
    // button, lie over it and get their taps first.
    auto* jump = ui::TouchArea(container, "JumpArea", Layout::Fill());
    auto* safe = ui::SafeArea(container, "GamePanelSafeArea");
    auto* stats = ui::Group(safe, "StatsPanel", Layout::At({0.f, 1.f}, {40, -200}, {520, 240}));
    auto* coinIcon = ui::Image(stats, "CoinTarget", Layout::At({0.f, 1.f}, {0, 0}, {100, 100}), "coin");
    auto* money = ui::Label(stats, "MoneyForThisLevel", Layout::At({0.f, 1.f}, {120, 0}, {300, 100}), "0",
                            {.fontSize = 72.f, .alignment = engine::Text::Align::Left});
    // Icon and number share one group, so the panel can move or hide the key indicator as a unit
    // through keyUIPanel.
    auto* keyPanel = ui::Group(stats, "KeyIndicator", Layout::At({0.f, 1.f}, {0, -120}, {400, 100}));
    auto* keyIcon = ui::Image(keyPanel, "KeyTarget", Layout::At({0.f, 0.5f}, {0, 0}, {100, 100}), "key");
    auto* keyText = ui::Label(keyPanel, "KeyForThisLevel", Layout::At({0.f, 0.5f}, {120, 0}, {200, 100}), "0",
                              {.fontSize = 72.f, .alignment = engine::Text::Align::Left});
    auto fury = ui::MakeBar(safe, "FuryBar", Layout::At({0.5f, 1.f}, {0, -80}, {820, 70}), colors::Red);
    auto* activeFury = ui::Label(safe, "ActiveFury", Layout::At({0.5f, 1.f}, {0, -150}, {600, 90}), "FURY!",
                                 {.fontSize = 80.f, .color = colors::Orange});
    activeFury->gameObject()->SetActive(false);
    // Comes after the safe area in child order, so pickup icons fly over the counters they head
    // for. It is also the parent under which the spare icons are kept.
    auto* coins = ui::Group(container, "PickupIcons", Layout::Fill());

    // The tutorial tap hint lives on the camera-bound hint canvas.
    auto* tap = ui::Group(hintCanvas, "TapHint", Layout::At({0.5f, 0.f}, {0, 520}, {600, 400}));
    ui::Image(tap, "TapHand", Layout::At({0.5f, 1.f}, {0, 0}, {220, 220}), "hand");
    auto* tapText =
        ui::Label(tap, "TapHintText", Layout::At({0.5f, 0.f}, {0, 20}, {600, 120}), "TAP TO JUMP", {.fontSize = 72.f});
    // The hint isn't a child of the panel's container, so hiding the container doesn't hide it. It
    // starts off here, and the panel has to switch it by itself through tapRect.
    tap->SetActive(false);

    auto* panel = root->AddComponent<game::GamePanelController>();
    panel->panelContainer = container;
    panel->playerStorage = ctx.playerStorage.get();
    panel->gameStorageSO = ctx.gameStorage.get();
    panel->dependencyContainer = ctx.dependencyContainer.get();
    panel->currentLevel = ctx.currentLevel.get();
    panel->furySlider = fury.fill;
    panel->ActiveFury = activeFury->gameObject();
    panel->moneyForThisLevel = money;
    panel->jumpPanel = jump->gameObject();
    panel->keyUIPanel = ui::RectOf(keyPanel);
    panel->keyForThisLevel = keyText;
    panel->statsPanel = ui::RectOf(stats);
    panel->canvasRect = ui::RectOf(canvas);
    panel->iconTemplate = kPickupIcon;
    panel->coinsContainer = coins;
    panel->coinTarget = ui::RectOf(coinIcon->gameObject());
    panel->keyTarget = ui::RectOf(keyIcon->gameObject());
    panel->tapRect = ui::RectOf(tap);
    panel->tapText = tapText;
    panel->minScale = glm::vec3(0.9f);
    panel->maxScale = glm::vec3(1.15f);
    panel->delayDuration = 3.f;
    container->SetActive(false);
    root->SetActive(true);
    // Icons past the panel's pool are made ahead: a frame with more of them flying than ever
    // takes a spare instead of building one.
    ctx.scene.prefabs().KeepSpares(kPickupIcon, 2, &coins->transform());
}

// ---- pause ---------------------------------------------------------------------------------

// The button sits on the in-game display, above its jump area and below the fury bar; the
// window covers the whole screen on the overlay, over the tap hint, so no tap reaches the jump
// area while the run stands still.
void ComposePausePanel(GameContext& ctx, engine::GameObject* canvas, engine::GameObject* overlay) {
    // Finds the safe area by the name that ComposeGamePanel gave it, so that function has to run
    // first and the two strings have to stay equal. Placed there, the button appears and
    // disappears together with the in-game display. Its top at -150 is just where the fury bar
    // ends, 80 + 70 below the edge.
    auto* gameSafe = ui::FindChild(canvas, "GamePanelSafeArea");
    auto pause = ui::MakeButton(gameSafe, "PauseButton", Layout::At({1.f, 1.f}, {-30, -150}, {140, 140}),
                                ui::Style("pause", colors::White, "", 56.f));

    // From here on the parts go on the overlay, so this one controller spans two canvases: its
    // button is on the screen canvas and its windows are above it.
    auto* root = ui::Group(overlay, "PausePanel", Layout::Fill());
    root->SetActive(false);
    auto* container = ui::Panel(root, "PauseContainer", Layout::Fill(), colors::Dim, "");
    auto* safe = ui::SafeArea(container, "PauseSafeArea");
    auto* window =
        ui::MakeWindow(safe, "PauseWindow", Layout::Center({0, 0}, {860, 1160}), "Paused", 80.f, "", "PauseTitle").go;
    auto resume = ui::MakeButton(window, "ResumeButton", Layout::At({0.5f, 1.f}, {0, -200}, {620, 170}),
                                 ui::Style("button", colors::Green, "RESUME", 64.f));
    // Repeats three of the settings window's toggles under the same object names, and both windows
    // live on the overlay canvas. A lookup by name therefore has to start from the right window,
    // or it may find the other toggle.
    auto music = ui::MakeToggle(window, "MusicToggle", Layout::At({0.5f, 1.f}, {0, -420}, {700, 140}), "Music");
    auto sound = ui::MakeToggle(window, "SoundToggle", Layout::At({0.5f, 1.f}, {0, -590}, {700, 140}), "Sound");
    auto vibration =
        ui::MakeToggle(window, "VibrationToggle", Layout::At({0.5f, 1.f}, {0, -760}, {700, 140}), "Vibration");
    auto menu = ui::MakeButton(window, "LeaveRunButton", Layout::At({0.5f, 0.f}, {0, 60}, {420, 140}),
                               ui::Style("button", colors::Grey, "MENU", 52.f));
    // MENU throws the run away: it asks first, in place of the pause window.
    auto* leave = ui::MakeWindow(safe, "LeaveRunWindow", Layout::Center({0, 0}, {860, 860}), "Leave the run?", 80.f, "",
                                 "LeaveRunTitle")
                      .go;
    ui::Label(leave, "LeaveRunText", Layout::At({0.5f, 1.f}, {0, -190}, {760, 200}),
              "This run's coins and task progress will be lost.", {.fontSize = 52.f, .bold = false});
    // Staying is the large green button and leaving the small grey one below it, so the choice
    // that keeps the run is the prominent one. Measured from the top of the window, the text ends
    // at 390, this button covers 450 to 620 and the leave button 660 to 800.
    auto stay = ui::MakeButton(leave, "LeaveRunBackButton", Layout::At({0.5f, 0.f}, {0, 240}, {620, 170}),
                               ui::Style("button", colors::Green, "STAY", 64.f));
    auto confirm = ui::MakeButton(leave, "LeaveRunConfirmButton", Layout::At({0.5f, 0.f}, {0, 60}, {420, 140}),
                                  ui::Style("button", colors::Grey, "LEAVE", 52.f));
    // A child of the safe area and not of either window, so it can be shown with both windows
    // hidden. It still depends on the container, which has to stay on while the countdown is
    // visible.
    auto* count = ui::Label(safe, "CountdownText", Layout::Center({0, 300}, {600, 400}), "3", {.fontSize = 300.f});

    auto* panel = root->AddComponent<game::PausePanelController>();
    panel->playerStorageSO = ctx.playerStorage.get();
    panel->soundEventSO = ctx.soundEvent.get();
    panel->pauseButton = pause.button;
    panel->panelContainer = container;
    // The pause window and the leave window are siblings in the same place. The panel gets both,
    // so it can swap one for the other while the dimmed container stays up.
    panel->pauseWindow = window;
    panel->resumeButton = resume.button;
    panel->menuButton = menu.button;
    panel->leaveWindow = leave;
    panel->leaveConfirmButton = confirm.button;
    panel->leaveBackButton = stay.button;
    panel->musicButton = music.toggle;
    panel->soundButton = sound.toggle;
    panel->vibrationButton = vibration.toggle;
    panel->countdownText = count;
    count->gameObject()->SetActive(false);
    root->SetActive(true);
}

// ---- result ------------------------------------------------------------------------------

void ComposeResultPanel(GameContext& ctx, engine::GameObject* canvas) {
    auto* root = ui::Group(canvas, "ResultPanel", Layout::Fill());
    root->SetActive(false);
    auto* container = ui::Panel(root, "ResultPanelContainer", Layout::Fill(), colors::Dim, "");
    auto* safe = ui::SafeArea(container, "ResultSafeArea");
    auto* body = ui::Panel(safe, "RewardPanel", Layout::Center({0, -40}, {960, 1480}), colors::Panel);
    // Offset upwards so that the star overlaps the window's edge: 60 of its 260 units stick out
    // above the body and it ends 200 below the edge, 20 before the status text starts. The body is
    // lowered by 40, which gives the star some room.
    auto* status = ui::Image(body, "StatusBar", Layout::At({0.5f, 1.f}, {0, 60}, {260, 260}), "star", colors::Gold);
    auto* statusText = ui::Label(body, "StatusBarText", Layout::At({0.5f, 1.f}, {0, -220}, {900, 120}), "Complete!",
                                 {.fontSize = 96.f});
    auto* world =
        ui::Label(body, "NameWorld", Layout::At({0.5f, 1.f}, {-200, -340}, {400, 80}), "World 1", {.fontSize = 56.f});
    auto* level =
        ui::Label(body, "NameLevel", Layout::At({0.5f, 1.f}, {200, -340}, {400, 80}), "Level 1", {.fontSize = 56.f});

    // Three pairs of icon and number, with icons at 0, 320 and 640 and each number 110 to the
    // right of its icon. The last number ends at 750 + 150 = 900, the full row width, so a fourth
    // pair needs a new spacing.
    auto* row = ui::Group(body, "EarningsRow", Layout::At({0.5f, 1.f}, {0, -470}, {900, 120}));
    ui::Image(row, "SoftCoinIcon", Layout::At({0.f, 0.5f}, {0, 0}, {100, 100}), "coin");
    auto* soft = ui::Label(row, "SoftCoins", Layout::At({0.f, 0.5f}, {110, 0}, {200, 100}), "x0",
                           {.fontSize = 60.f, .alignment = engine::Text::Align::Left});
    ui::Image(row, "HardCoinIcon", Layout::At({0.f, 0.5f}, {320, 0}, {100, 100}), "hard_coin");
    auto* hard = ui::Label(row, "HardCoins", Layout::At({0.f, 0.5f}, {430, 0}, {180, 100}), "x0",
                           {.fontSize = 60.f, .alignment = engine::Text::Align::Left});
    auto* keyImage = ui::Image(row, "KeyImage", Layout::At({0.f, 0.5f}, {640, 0}, {100, 100}), "lock");
    auto* keyAmount = ui::Label(row, "KeyAmount", Layout::At({0.f, 0.5f}, {750, 0}, {150, 100}), "",
                                {.fontSize = 60.f, .alignment = engine::Text::Align::Left});

    auto* percent = ui::Group(body, "PercentContainer", Layout::At({0.5f, 1.f}, {0, -590}, {800, 140}));
    ui::Label(percent, "HeroProgressTitle", Layout::Band(1.f, 0.f, 60.f), "New hero", {.fontSize = 44.f});
    // Shifted left by 60 to make room for the percentage. In the 800 wide group the bar covers 10
    // to 670 and the text takes the remaining 130, so widening either makes them overlap.
    auto heroBar = ui::MakeBar(percent, "HeroProgressBar", Layout::At({0.5f, 0.f}, {-60, 10}, {660, 56}), colors::Blue);
    auto* percentText =
        ui::Label(percent, "HeroProgressText", Layout::At({1.f, 0.f}, {0, 0}, {130, 70}), "0%", {.fontSize = 48.f});

    // The offer beside the play icon: coin, amount, multiplier.
    auto ads = ui::MakeVideoButton(body, "AdsRewardButton", Layout::At({0.5f, 0.f}, {0, 540}, {700, 170}),
                                   ui::Style("button", colors::Orange, "", 56.f));
    // A video button comes with a look component that needs the player storage. The helper doesn't
    // take the context, so the storage is set here for each of the three video buttons on this
    // panel, while the root is still off.
    ads.look->playerStorageSO = ctx.playerStorage.get();
    auto* currencyIcon = ui::Image(ads.content, "CurrencyIcon", Layout::At({0.f, 0.5f}, {0, 0}, {90, 90}), "coin");
    // The side insets keep the amount clear of its neighbours: 100 on the left for the 90 wide
    // icon and 150 on the right for the 140 wide multiplier.
    auto* rewardText = ui::Label(ads.content, "RewardText", Layout::Fill(100, 0, 150, 0), "x0",
                                 {.fontSize = 64.f, .alignment = engine::Text::Align::Left});
    auto* multiplier =
        ui::Label(ads.content, "MultiplierText", Layout::At({1.f, 0.5f}, {0, 0}, {140, 100}), "5x", {.fontSize = 56.f});
    // Has the same position and size as the ads reward button, just as RETRY has those of NEXT.
    // Each pair is a choice of one: whichever is shown, its partner has to be hidden.
    auto skip = ui::MakeVideoButton(body, "SkipLevelButton", Layout::At({0.5f, 0.f}, {0, 540}, {700, 170}),
                                    ui::Style("button", colors::Orange, "SKIP LEVEL", 64.f));
    skip.look->playerStorageSO = ctx.playerStorage.get();
    auto next = ui::MakeButton(body, "NextLevelButton", Layout::At({0.5f, 0.f}, {0, 330}, {620, 180}),
                               ui::Style("button", colors::Green, "NEXT", 72.f));
    auto retry = ui::MakeButton(body, "RetryLevelButton", Layout::At({0.5f, 0.f}, {0, 330}, {620, 180}),
                                ui::Style("button", colors::Green, "RETRY", 72.f));
    auto back = ui::MakeButton(body, "BackButton", Layout::At({0.5f, 0.f}, {0, 120}, {420, 140}),
                               ui::Style("button", colors::Grey, "MENU", 52.f));

    // Lies directly under the container and after the safe area, so it covers the whole screen and
    // the result window with it. It starts fully transparent, and the panel gets the image itself,
    // so the panel can set the colour behind the offer.
    auto* offer = ui::Image(container, "RewardContainer", Layout::Fill(), "", glm::vec4(0.f), true);
    // Top to bottom: title, picture, the hero's name, then the buttons, each in its own band.
    auto offerParts = ui::MakeWindow(offer->gameObject(), "RewardWindow", Layout::Center({0, 0}, {900, 1200}),
                                     "New hero!", 84.f, "CloseRewardContainerButton");
    auto* offerWindow = offerParts.go;
    offerWindow->GetComponent<engine::Image>()->color = colors::PanelLight;  // apart from the result under it
    // Measured from the bottom of the 1200 tall window, the picture covers 500 to 1020, the name
    // 395 to 490, the video button 205 to 375 and the continue button 40 to 180. Changing one
    // height means checking its neighbours.
    auto* heroIcon = ui::Image(offerWindow, "RewardIcon", Layout::At({0.5f, 1.f}, {0, -180}, {480, 520}), "hero:2:1");
    auto* heroName =
        ui::Label(offerWindow, "RewardHeroName", Layout::At({0.5f, 0.f}, {0, 395}, {800, 95}), "", {.fontSize = 64.f});
    auto get = ui::MakeVideoButton(offerWindow, "GetRewardButton", Layout::At({0.5f, 0.f}, {0, 205}, {640, 170}),
                                   ui::Style("button", colors::Orange, "GET IT", 64.f));
    get.look->playerStorageSO = ctx.playerStorage.get();
    auto& closeOffer = offerParts.close;
    auto cont = ui::MakeButton(offerWindow, "ContinueButton", Layout::At({0.5f, 0.f}, {0, 40}, {480, 140}),
                               ui::Style("button", colors::Grey, "No, thanks", 48.f));
    // The offer and the hero progress group are extras of a result, so they start hidden and the
    // panel switches them on through its references.
    offer->gameObject()->SetActive(false);
    percent->SetActive(false);

    auto* panel = root->AddComponent<game::ResultPanelController>();
    panel->panelContainer = container;
    panel->gameStorageSO = ctx.gameStorage.get();
    panel->playerStorageSO = ctx.playerStorage.get();
    panel->soundEventSO = ctx.soundEvent.get();
    panel->skinStorageSO = ctx.skinStorage.get();
    panel->currentLevelSO = ctx.currentLevel.get();
    panel->levelsStorageSO = ctx.levelsStorage.get();
    panel->dependencyContainerSO = ctx.dependencyContainer.get();
    panel->backButton = back.button;
    panel->adsRewardButton = ads.button;
    panel->rewartText = rewardText;
    panel->currencyIcon = currencyIcon;
    panel->xMultipayerText = multiplier;
    panel->skipLevelButton = skip.button;
    panel->nextLevelButton = next.button;
    panel->retryLevelButton = retry.button;
    panel->nameLevel = level;
    panel->nameWorld = world;
    panel->softCoins = soft;
    panel->hardCoins = hard;
    panel->keyAmount = keyAmount;
    panel->keyImage = keyImage;
    panel->statusBar = status;
    panel->statusBarText = statusText;
    panel->rewardPanel = ui::RectOf(body);
    panel->percentContainer = percent;
    panel->rewardFillImage = heroBar.fill;
    panel->rewardProgressText = percentText;
    // The object and its background image are handed over separately although they are the same
    // node: one is for showing and hiding, the other for the colour.
    panel->rewardContainer = offer->gameObject();
    panel->rewardContainerBackground = offer;
    panel->rewardIcon = heroIcon;
    panel->rewardHeroName = heroName;
    panel->getRewardButton = get.button;
    panel->closeRewardContainerButton = closeOffer.button;
    panel->continueButton = cont.button;
    // NEXT, RETRY and the continue button start hidden, so a path that opens this panel has to
    // switch on the ones it wants; otherwise the player sees a result without them.
    next.go->SetActive(false);
    retry.go->SetActive(false);
    cont.go->SetActive(false);
    container->SetActive(false);
    root->SetActive(true);
}

// ---- promo, rate-us, consent -------------------------------------------------------------

void ComposeRateUs(GameContext& ctx, engine::GameObject* overlay) {
    auto* root = ui::Group(overlay, "RateUsPanel", Layout::Fill());
    root->SetActive(false);
    // No safe area is needed here: the dimmed background should reach the edges, and the centred
    // window is 880 wide, which leaves 100 units on each side of the smallest canvas.
    auto* container = ui::Panel(root, "RateUsContainer", Layout::Fill(), colors::Dim, "");
    auto rateWindow = ui::MakeWindow(container, "RateUsWindow", Layout::Center({0, 0}, {880, 900}),
                                     "Enjoying Smashway?", 72.f, "RateUsCloseButton");
    auto* window = rateWindow.go;
    // Five stars at x = -280, -140, 0, 140 and 280, so the middle one, i = 2, is centred. They are
    // plain images without listeners; the answer comes from the buttons below.
    for (int i = 0; i < 5; ++i)
        ui::Image(window, "Star" + std::to_string(i),
                  Layout::Center({-280.f + 140.f * static_cast<float>(i), 160}, {120, 120}), "star", colors::Gold);
    ui::Label(window, "RateUsText", Layout::Center({0, 10}, {800, 100}), "Rate us in the store!", {.fontSize = 52.f});
    auto good = ui::MakeButton(window, "GoodButton", Layout::At({0.5f, 0.f}, {0, 220}, {600, 160}),
                               ui::Style("button", colors::Green, "RATE", 64.f));
    auto notGood = ui::MakeButton(window, "NotGoodButton", Layout::At({0.5f, 0.f}, {0, 50}, {600, 140}),
                                  ui::Style("button", colors::Grey, "Not now", 52.f));
    auto& close = rateWindow.close;
    auto* panel = root->AddComponent<game::RateUsPanelController>();
    panel->panelContainer = container;
    panel->playerStorageSO = ctx.playerStorage.get();
    panel->soundEventSO = ctx.soundEvent.get();
    panel->goodButton = good.button;
    panel->notGoodButton = notGood.button;
    panel->closeButton = close.button;
    panel->packageId = kPackageId;
    // A pointer to the context's application object, not a copy, so that object has to outlive the
    // panel. The promo and consent panels hold the same pointer.
    panel->application = &ctx.application;
    container->SetActive(false);
    root->SetActive(true);
}

// Builds the loading screen. In contrast to the other panels here, its container is still on when
// the root is switched on, so it is visible as soon as the scene is.
void ComposePromo(GameContext& ctx, engine::GameObject* overlay) {
    auto* root = ui::Group(overlay, "PromoPanel", Layout::Fill());
    root->SetActive(false);
    // An opaque colour where the other full-screen panels use the dimmed one: nothing of the scene
    // behind may show through while the bar fills.
    auto* container = ui::Panel(root, "PromoContainer", Layout::Fill(), glm::vec4(0.1f, 0.12f, 0.22f, 1.f), "");
    auto* safe = ui::SafeArea(container, "PromoSafeArea");
    ui::Image(safe, "PromoLogo", Layout::Center({0, 300}, {700, 500}), "logo");
    ui::Label(safe, "PromoTitle", Layout::Center({0, -60}, {1000, 160}), "SMASHWAY", {.fontSize = 140.f});
    auto bar = ui::MakeBar(safe, "LoadingBar", Layout::At({0.5f, 0.f}, {0, 360}, {800, 60}), colors::Green);
    auto* version = ui::Label(safe, "BuildVersionText", Layout::At({0.5f, 0.f}, {0, 120}, {600, 70}), "",
                              {.fontSize = 40.f, .color = colors::Grey});
    auto* panel = root->AddComponent<game::PromoPanelController>();
    panel->panelContainer = container;
    panel->playerStorageSO = ctx.playerStorage.get();
    // The panel gets the fill image and a filling time of 1.5. The bar is therefore driven by a
    // set duration handed over here and not by a loading progress passed in from this code.
    panel->fillingImage = bar.fill;
    panel->fillingTime = 1.5f;
    panel->buildVersionText = version;
    panel->application = &ctx.application;
    // Shown from the first frame, so the scene never flashes the bare stage before RunGame.
    container->SetActive(true);
    root->SetActive(true);
}

// Builds the consent window. The panel is handed references to the header, the text and the button
// captions, so it can set the wording itself, and this function decides only the layout.
void ComposeConsent(GameContext& ctx, engine::GameObject* overlay) {
    auto* root = ui::Group(overlay, "ConsentPanel", Layout::Fill());
    root->SetActive(false);
    auto* container = ui::Panel(root, "ConsentContainer", Layout::Fill(), colors::Dim, "");
    auto consentWindow =
        ui::MakeWindow(container, "ConsentWindow", Layout::Center({0, 0}, {900, 1000}), "", 60.f, "", "HeaderText");
    auto* window = consentWindow.go;
    auto* header = consentWindow.title;
    auto* info =
        ui::Label(window, "InfoText", Layout::Center({0, 180}, {820, 200}), "", {.fontSize = 44.f, .bold = false});
    auto terms = ui::MakeButton(window, "TermsButton", Layout::Center({0, 0}, {700, 140}),
                                ui::Style("button", colors::Blue, "", 56.f));
    // The caption is a label of its own on top of the button, so the panel can write to it through
    // a direct reference without searching inside the button.
    auto* termsText = ui::Label(terms.go, "TermsText", Layout::Fill(), "", {.fontSize = 48.f});
    auto privacy = ui::MakeButton(window, "PrivacyButton", Layout::Center({0, -160}, {700, 140}),
                                  ui::Style("button", colors::Blue, "", 56.f));
    auto* privacyText = ui::Label(privacy.go, "PrivacyText", Layout::Fill(), "", {.fontSize = 48.f});
    auto accept = ui::MakeButton(window, "AcceptButton", Layout::At({0.5f, 0.f}, {0, 70}, {560, 160}),
                                 ui::Style("button", colors::Green, "", 56.f));
    auto* acceptText = ui::Label(accept.go, "AcceptText", Layout::Fill(), "", {.fontSize = 64.f});
    auto* panel = root->AddComponent<game::UiGDRP>();
    panel->playerStorageSO = ctx.playerStorage.get();
    panel->container = ui::RectOf(container);
    panel->headerText = header;
    panel->infoText = info;
    panel->termsText = termsText;
    panel->privacyText = privacyText;
    panel->acceptText = acceptText;
    // These three are the buttons the panel gets. In contrast to the rate-us window, no close
    // button is handed over, so the panel has no dismissal to listen for besides them.
    panel->termsButton = terms.button;
    panel->privacyButton = privacy.button;
    panel->acceptButton = accept.button;
    panel->privacyUrl = kPrivacyUrl;
    panel->application = &ctx.application;
    container->SetActive(false);
    root->SetActive(true);
}

// Creates the object through which the game reaches rewarded videos, whichever service stands
// behind it.
void ComposeAds(GameContext& ctx) {
    // A service already placed in the context is kept, and the house one is made only when there
    // is none. The context holds the shared pointer and the component gets a plain one, so the
    // context has to outlive the component.
    if (!ctx.ads) ctx.ads = std::make_shared<sdk::HouseRewardedVideo>(ctx.scene);
    auto* go = ctx.scene.CreateGameObject("ADS");
    go->SetActive(false);
    auto* ads = go->AddComponent<game::ADS>();
    ads->playerStorageSO = ctx.playerStorage.get();
    ads->sdk = ctx.ads.get();
    go->SetActive(true);
}

}  // namespace

// Entry point for the run screens. The context must already hold the storages, the level objects
// and the sound events, since they are handed to the panels here; ComposeProfile is what creates
// the player and skin storages.
void ComposeRunScreens(GameContext& ctx) {
    RegisterTemplates(ctx);
    ComposeAds(ctx);

    // The three canvases are sorted -1, 0 and 10, and a higher number lies over a lower one. This
    // canvas is stored in the context, so code outside this function can reach it, while the other
    // two stay local and are passed to the functions that need them.
    ctx.canvas = ui::Canvas(ctx.scene, "ScreenCanvas", 0);
    // Below every panel: the hint belongs to the run, never over a result, reveal or overlay.
    auto* hintCanvas = ui::Canvas(ctx.scene, "JumpHintCanvas", -1);
    auto* overlay = ui::Canvas(ctx.scene, "OverlayCanvas", 10);

    // The switcher has no references to fill in, so its component goes straight onto an active
    // object without the off and on used for the panels. It is in the scene before the first panel
    // wakes.
    auto* switcher = ctx.scene.CreateGameObject("UIController");
    switcher->AddComponent<game::UIController>();

    // Off while the component gets its references, for the same reason as the panel roots, and on
    // again before ComposeGamePanel adds the tap hint to it.
    hintCanvas->SetActive(false);
    auto* hint = hintCanvas->AddComponent<game::JumpHintCanvas>();
    hint->dependencyContainer = ctx.dependencyContainer.get();
    hint->canvas = hintCanvas->GetComponent<engine::Canvas>();
    hintCanvas->SetActive(true);

    // The three panels share one canvas, so this order is also their stacking order, with the
    // result and its dimmed background over the other two. This call also has to stay ahead of
    // ComposePausePanel, which looks for an object made here.
    ComposeGamePanel(ctx, ctx.canvas, hintCanvas);
    ComposeMainPanel(ctx, ctx.canvas);
    ComposeResultPanel(ctx, ctx.canvas);
    // The calls from here on stack the overlay from bottom to top: the top bar, the pause windows,
    // the rate-us and consent windows, then the promo. A new overlay panel goes in at the height
    // where it should appear.
    ComposeTopBar(ctx, overlay);
    ComposePausePanel(ctx, ctx.canvas, overlay);
    ComposeRateUs(ctx, overlay);
    ComposeConsent(ctx, overlay);
    // Last, so that the opaque loading screen covers the other overlay panels as well while it is
    // up.
    ComposePromo(ctx, overlay);
}

}  // namespace app
