// The meta screens as objects of the screen canvas: shop with its reveal view, boxes, tasks
// and the offline reward. Layouts are at the 1080 x 1920 reference; the top 240 units of the
// safe area (ui::SafeArea, where the top bar sits too) are left to the top bar, which the
// shop, boxes and tasks panels keep visible.
#include <string>

#include "app/Composers.h"
#include "app/ui/UiBuilder.h"
#include "engine/PrefabRegistry.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/DependencyContainer.h"
#include "game/core/GameStorage.h"
#include "game/profile/PlayerStorage.h"
#include "game/profile/SkinStorage.h"
#include "game/ui/framework/ButtonStateLook.h"
#include "game/ui/meta/BoxCellController.h"
#include "game/ui/meta/BoxesPanelController.h"
#include "game/ui/meta/MetaGridLayout.h"
#include "game/ui/meta/OfflineRewardPanelController.h"
#include "game/ui/meta/OpenedSkinPanelController.h"
#include "game/ui/meta/ShopItemDisplayer.h"
#include "game/ui/meta/TaskViewer.h"
#include "game/ui/meta/TasksPanelController.h"
#include "game/ui/meta/UIShopPanelController.h"

namespace app {

namespace {

namespace ui = app::ui;
using ui::Layout;

// Registry names that tie a template to the panel that uses it. RegisterTemplates files a builder
// under the name and the Compose functions hand a controller the same constant, so a name changed
// in one place alone would leave a controller asking for a template nobody registered.
constexpr const char* kShopItem = "meta.ShopItem";
constexpr const char* kShopItemSoon = "meta.ShopItemSoon";
constexpr const char* kSkinPoint = "meta.SkinPoint";
constexpr const char* kBoxCell = "meta.BoxCell";
constexpr const char* kTaskCard = "meta.TaskCard";
// Units kept free at the top of the safe area. It serves as a top inset in Layout::Fill and,
// negated, as an offset down from a top anchor, as for the shop's back button.
constexpr float kTopBar = 240.f;

// Builds the picture name from the numeric values of the two enums: hero type 2 with skin type 3
// gives "hero:2:3". Renumbering either enum therefore changes which portrait is asked for.
std::string HeroPicture(game::HeroType h, game::SkinType s) {
    return "hero:" + std::to_string(static_cast<int>(h)) + ":" + std::to_string(static_cast<int>(s));
}
// The catalogue names pictures the renderer draws; an entry without one gets the
// renderer's portrait of its hero, dressed in the skin, so a skin's icon (on the chosen
// hero's shop card, in a box) looks like the hero cards beside it.
void FillCataloguePictures(game::SkinStorage& skins) {
    // Works on the catalogue in place and fills in empty names alone, so pictures set by the
    // catalogue stay and a second run changes nothing. The hero's own icon takes the Alpha skin,
    // while a skin's icon takes that skin's type.
    for (game::Hero& hero : skins.heroes) {
        if (hero.heroIcon.empty()) hero.heroIcon = HeroPicture(hero.heroType, game::SkinType::Alpha);
        for (game::Skin& skin : hero.heroSkins)
            if (skin.skinIcon.empty()) skin.skinIcon = HeroPicture(hero.heroType, skin.skinType);
    }
}

// Passes a null transform on as a null parent, which the templates test before they build
// anything.
engine::GameObject* Parent(engine::Transform* t) { return t ? t->gameObject() : nullptr; }

// ---- templates ---------------------------------------------------------------------------

void RegisterTemplates(GameContext& ctx) {
    // The builders below capture these raw pointers by value, not ctx itself. They do not keep the
    // storages alive, so the storages must outlive the registered templates, and replacing one in
    // ctx later would leave the templates with the old pointer.
    game::PlayerStorage* player = ctx.playerStorage.get();
    game::SoundEvent* sound = ctx.soundEvent.get();
    game::SkinStorage* skins = ctx.skinStorage.get();
    game::GameStorage* balance = ctx.gameStorage.get();
    auto& prefabs = ctx.scene.prefabs();

    // Without a parent the builder returns null and makes nothing, so whoever instantiates a
    // template has to pass a parent or cope with a null result. The other templates here follow
    // the same rule.
    prefabs.Register(kShopItem, [=](engine::Scene&, engine::Transform* parentT) -> engine::GameObject* {
        engine::GameObject* parent = Parent(parentT);
        if (!parent) return nullptr;
        // Measured from the bottom of the 400-unit card, the price takes 26 to 86, the name 94 to
        // 182 and the picture 184 to 384 (400 - 16 - 200). The name has 8 units free below it and
        // 2 above, so making any of them taller means moving its neighbours.
        auto card = ui::MakeButton(parent, "ShopItem", Layout::Center({0, 0}, {300, 400}),
                                   ui::Style("panel", ui::colors::PanelLight, "", 56.f));
        engine::GameObject* go = card.go;
        // Top to bottom, apart: the picture, the name, the price (shop cards only).
        auto* picture = ui::Image(go, "HeroImage", Layout::At({0.5f, 1.f}, {0, -16}, {200, 200}), "circle");
        // Two lines for a long name.
        auto* name = ui::Label(go, "HeroName", Layout::At({0.5f, 0.f}, {0, 94}, {290, 88}), "Hero", {.fontSize = 42.f});
        auto* select =
            ui::Image(go, "Selected", Layout::At({1.f, 1.f}, {-10, -10}, {70, 70}), "check", ui::colors::Green);
        auto* coin = ui::Image(go, "CoinImage", Layout::At({0.5f, 0.f}, {-60, 28}, {56, 56}), "hard_coin");
        auto* price = ui::Label(go, "Price", Layout::At({0.5f, 0.f}, {40, 26}, {160, 60}), "0", {.fontSize = 44.f});
        auto* achtung =
            ui::Image(go, "Attention", Layout::At({0.f, 1.f}, {10, -10}, {64, 64}), "attention", ui::colors::Red);
        // The card is switched off before its component is added and on again after the last field
        // is set, so the component first becomes active with its references in place. Fields set
        // after the SetActive(true) below would come too late for anything it does on activation.
        // The other templates and the panels are wired in the same order.
        go->SetActive(false);
        auto* d = go->AddComponent<game::ShopItemDisplayer>();
        d->playerStorageSO = player;
        d->soundEventSO = sound;
        d->skinStorageSO = skins;
        d->heroName = name;
        d->itemImage = picture;
        d->slotImage = card.image;
        // Owned cards and cards for sale are given the same frame picture. The two fields stay
        // separate, so one kind can get its own frame by changing a single name.
        d->availableSlotImage = "panel";
        d->shopSlotImage = "panel";
        d->selectContainer = select->gameObject();
        d->coinImage = coin->gameObject();
        d->moneyText = price;
        d->heroCardButton = card.button;
        d->achtungImage = achtung->gameObject();
        go->SetActive(true);
        return go;
    });

    // This card has no component and needs no storage, so its builder captures nothing. It is as
    // large as a shop card, 300 by 400, so the two can share a grid.
    prefabs.Register(kShopItemSoon, [](engine::Scene&, engine::Transform* parentT) -> engine::GameObject* {
        engine::GameObject* parent = Parent(parentT);
        if (!parent) return nullptr;
        engine::GameObject* go = ui::Panel(parent, "ComingSoon", Layout::Center({0, 0}, {300, 400}), ui::colors::Grey);
        ui::Image(go, "Lock", Layout::Center({0, 40}, {160, 160}), "lock");
        ui::Label(go, "Text", Layout::At({0.5f, 0.f}, {0, 80}, {280, 80}), "COMING SOON", {.fontSize = 40.f});
        return go;
    });

    // The returned object is the image itself, with no wrapper around it; the reveal view receives
    // this template as its pointPrefab.
    prefabs.Register(kSkinPoint, [](engine::Scene&, engine::Transform* parentT) -> engine::GameObject* {
        engine::GameObject* parent = Parent(parentT);
        if (!parent) return nullptr;
        return ui::Image(parent, "Point", Layout::Center({0, 0}, {36, 36}), "circle")->gameObject();
    });

    prefabs.Register(kBoxCell, [=](engine::Scene&, engine::Transform* parentT) -> engine::GameObject* {
        engine::GameObject* parent = Parent(parentT);
        if (!parent) return nullptr;
        auto cell = ui::MakeButton(parent, "BoxCell", Layout::Center({0, 0}, {280, 280}),
                                   ui::Style("panel", ui::colors::PanelLight, "", 56.f));
        engine::GameObject* go = cell.go;
        auto* box = ui::Image(go, "BoxIcon", Layout::Center({0, 0}, {200, 200}), "box");
        // The coin and skin groups both fill the whole cell, so they would overlap if shown
        // together. Both are switched off below, and a new cell starts as a plain box until its
        // controller shows one of them.
        engine::GameObject* coins = ui::Group(go, "CoinContainer", Layout::Fill());
        ui::Image(coins, "Coin", Layout::Center({0, 40}, {120, 120}), "coin");
        auto* counter = ui::Label(coins, "Counter", Layout::Center({0, -80}, {260, 70}), "0", {.fontSize = 52.f});
        engine::GameObject* skin = ui::Group(go, "SkinContainer", Layout::Fill());
        // The skin group stacks exactly within the 280-unit cell. From the bottom, the NOW WORN
        // line takes 12 to 52, the name 52 to 108 and the icon 108 to 268, so there is no slack
        // between them.
        auto* skinIcon = ui::Image(skin, "SkinIcon", Layout::At({0.5f, 1.f}, {0, -12}, {160, 160}), "circle");
        auto* skinName =
            ui::Label(skin, "SkinName", Layout::At({0.5f, 0.f}, {0, 52}, {260, 56}), "", {.fontSize = 34.f});
        // No controller field refers to this label, so it appears and disappears together with
        // SkinContainer.
        ui::Label(skin, "Worn", Layout::At({0.5f, 0.f}, {0, 12}, {260, 40}), "NOW WORN",
                  {.fontSize = 28.f, .color = ui::colors::Green});
        coins->SetActive(false);
        skin->SetActive(false);
        go->SetActive(false);
        auto* c = go->AddComponent<game::BoxCellController>();
        c->playerStorageSO = player;
        c->gameStorageSO = balance;
        c->skinStorageSO = skins;
        c->soundEventSO = sound;
        c->getBoxButton = cell.button;
        c->boxIcon = box;
        c->coinContainer = coins;
        c->coinRewardCounter = counter;
        c->skinContainer = skin;
        c->skinIcon = skinIcon;
        c->skinNameText = skinName;
        // Without a key the box is locked: a tap pulses it (and the panel's key slots).
        auto* look = go->AddComponent<game::ButtonStateLook>();
        look->button = cell.button;
        // The template can mark the box icon alone, since it knows nothing of the panel it will
        // sit in. ComposeBoxes appends the panel's key slots once the cells exist.
        look->marks.emplace_back(ui::RectOf(box->gameObject()));
        look->playerStorageSO = player;
        go->SetActive(true);
        return go;
    });

    prefabs.Register(kTaskCard, [=](engine::Scene&, engine::Transform* parentT) -> engine::GameObject* {
        engine::GameObject* parent = Parent(parentT);
        if (!parent) return nullptr;
        engine::GameObject* go =
            ui::Panel(parent, "TaskCard", Layout::Center({0, 0}, {960, 330}), ui::colors::PanelLight);
        // The panel's own Image is fetched so that the viewer can change the picture of the whole
        // card as well as that of the inner container.
        auto* background = go->GetComponent<engine::Image>();
        // The 300 units left free on the right hold the claim button, which is 240 wide and 30
        // from the edge and so needs 270.
        auto* inner = ui::Image(go, "Container", Layout::Fill(20, 20, 300, 20), "panel", ui::colors::Panel);
        // The container is far wider than it is high, so its picture has to stretch to the
        // rectangle instead of keeping its own proportions.
        inner->preserveAspect = false;
        const ui::TextStyle left{.fontSize = 48.f, .alignment = engine::Text::Align::Left};
        auto* title = ui::Label(go, "CardSubject", Layout::At({0.f, 1.f}, {40, -30}, {600, 60}), "", left);
        auto* subject = ui::Label(go, "TaskSubject", Layout::At({0.f, 1.f}, {40, -100}, {620, 110}), "",
                                  {.fontSize = 42.f, .alignment = engine::Text::Align::Left, .bold = false});
        auto bar = ui::MakeBar(go, "Progress", Layout::At({0.f, 0.f}, {40, 40}, {600, 60}));
        // The text hangs from the whole bar and not from its fill, so its rectangle does not
        // depend on how far the bar is filled.
        auto* progress = ui::Label(bar.go, "ProgressText", Layout::Fill(), "0 / 0", {.fontSize = 40.f});
        auto* check =
            ui::Image(go, "CompliteCheck", Layout::At({0.f, 1.f}, {600, -30}, {70, 70}), "check", ui::colors::Green);
        // Measured from the right edge, the reward text takes 40 to 190 and the coin 200 to 264,
        // which leaves 10 units between them.
        ui::Image(go, "RewardCoin", Layout::At({1.f, 1.f}, {-200, -40}, {64, 64}), "coin");
        auto* reward = ui::Label(go, "TaskReward", Layout::At({1.f, 1.f}, {-40, -40}, {150, 64}), "x0",
                                 {.fontSize = 48.f, .color = ui::colors::Gold});
        auto claim = ui::MakeButton(go, "GetRewardButton", Layout::At({1.f, 0.f}, {-30, 40}, {240, 140}),
                                    ui::Style("button", ui::colors::Green, "CLAIM", 48.f));
        go->SetActive(false);
        auto* v = go->AddComponent<game::TaskViewer>();
        v->playerStorageSO = player;
        v->gameStorageSO = balance;
        v->skinStorageSO = skins;
        v->soundEventSO = sound;
        v->cardSubject = title;
        v->taskSubject = subject;
        v->taskReward = reward;
        v->progressFillBar = bar.fill;
        v->progressText = progress;
        v->compliteCheck = check->gameObject();
        v->getRewardButton = claim.button;
        v->backgroundImage = background;
        v->containerImage = inner;
        // Two pairs of picture names, one for the card's background and one for its inner
        // container. A card whose reward can be claimed thus stands out by both pictures, with no
        // second template.
        v->normalSprite = "panel";
        v->canGetSprite = "button";
        v->normalContainerSprite = "panel";
        v->canGetContainerSprite = "bar_fill";
        go->SetActive(true);
        return go;
    });
}

// ---- shop and reveal ---------------------------------------------------------------------

void ComposeShop(GameContext& ctx) {
    engine::GameObject* root = ui::Group(ctx.canvas, "ShopPanel", Layout::Fill());
    // The nesting has a purpose: the root carries the shop's controller, the container inside it
    // is the part handed over as panelContainer, and the safe area within that holds what the
    // player sees.
    engine::GameObject* container = ui::Group(root, "ShopContainer", Layout::Fill());
    engine::GameObject* safe = ui::SafeArea(container, "ShopSafeArea");

    // The grids of cards.
    engine::GameObject* grids = ui::Panel(safe, "HeroRectContainer", Layout::Fill(30, 40, 30, kTopBar));
    Layout titleBand = Layout::Band(1.f, -20, 90);
    // The band stretches with its parent, so a negative width narrows it: -360 takes 180 off each
    // side. The back button spans 10 to 150 in this panel's own units (40 + 140 - 30) and stands
    // at the height of the title, so 30 units stay between them.
    titleBand.size.x = -2.f * 180.f;  // clear of the back button
    ui::Label(grids, "Title", titleBand, "SHOP", {.fontSize = 72.f});
    // The 160 units left at the top clear both the title, which ends at 110, and the back button,
    // which ends at 150.
    engine::GameObject* viewport = ui::Panel(grids, "ShopScroll", Layout::Fill(20, 200, 20, 160), ui::colors::Clear);
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    // Made with no height, like the two card grids inside it. Their layouts keep the default
    // height fitting, which the grids with a fixed size, the skin points and the boxes, turn off.
    engine::GameObject* content = ui::Group(viewport, "ShopContent", Layout::Band(1.f, 0, 0));
    auto* stack = content->AddComponent<game::MetaGridLayout>();
    // A single column turns the grid into a vertical stack: a heading, the owned heroes, a second
    // heading, the heroes for sale. The card grids are children of the stack, so a change in their
    // height has to move what stands below them.
    stack->columns = 1;
    stack->spacing = {0.f, 20.f};
    ui::Label(content, "AvailableTitle", Layout::Band(1.f, 0, 70), "MY HEROES", {.fontSize = 52.f});
    engine::GameObject* available = ui::Group(content, "AvailableGrid", Layout::Band(1.f, 0, 0));
    available->AddComponent<game::MetaGridLayout>();
    ui::Label(content, "ShopTitle", Layout::Band(1.f, 0, 70), "FOR SALE", {.fontSize = 52.f});
    engine::GameObject* forSale = ui::Group(content, "ShopGrid", Layout::Band(1.f, 0, 0));
    forSale->AddComponent<game::MetaGridLayout>();
    scroll->content = ui::RectOf(content);

    // The reveal view: the hero stands on stage in the open middle of the screen.
    engine::GameObject* previewRoot = ui::Group(safe, "SkinPreviewRoot", Layout::Fill());
    engine::GameObject* preview = ui::Group(previewRoot, "SkinPreview", Layout::Fill());
    // The area starts at 700 from the bottom because the info panel reaches up to 680 (40 + 640).
    // The rotation button lies inside it and is made after it, so that the button is on top.
    auto* drag = ui::TouchArea(preview, "DragArea", Layout::Fill(0, 700, 0, kTopBar + 120));
    auto rotation = ui::MakeButton(preview, "RotationButton", Layout::At({0.5f, 0.f}, {0, 720}, {140, 140}),
                                   ui::Style("hand", ui::colors::Clear, "", 56.f));
    engine::GameObject* info = ui::Panel(preview, "InfoPanel", Layout::Band(0.f, 40, 640));
    auto* name = ui::Label(info, "SkinName", Layout::Band(1.f, -20, 90), "", {.fontSize = 68.f});
    auto* description =
        ui::Label(info, "SkinDescription", Layout::Band(1.f, -110, 70), "", {.fontSize = 38.f, .bold = false});
    engine::GameObject* skinsGroup = ui::Group(info, "SkinsContainer", Layout::Band(1.f, -190, 140));
    auto left = ui::MakeButton(skinsGroup, "LeftButton", Layout::At({0.f, 0.5f}, {40, 0}, {140, 140}),
                               ui::Style("arrow_left", ui::colors::Blue, "", 56.f));
    auto right = ui::MakeButton(skinsGroup, "RightButton", Layout::At({1.f, 0.5f}, {-40, 0}, {140, 140}),
                                ui::Style("arrow_right", ui::colors::Blue, "", 56.f));
    engine::GameObject* points = ui::Group(skinsGroup, "Points", Layout::Center({0, 0}, {600, 50}));
    auto* pointsGrid = points->AddComponent<game::MetaGridLayout>();
    // Ten points of 36 with gaps of 16 take 10 * 36 + 9 * 16 = 504 units, which fits the group's
    // 600.
    pointsGrid->columns = 10;
    pointsGrid->spacing = {16.f, 0.f};
    pointsGrid->fitHeight = false;
    // The buy button, the select button and the selected mark share one rectangle, 520 by 170 at
    // the same offset. They stand for different states of a skin, so no two of them may be shown
    // at once.
    auto buy = ui::MakeButton(info, "BuyButton", Layout::At({0.5f, 0.f}, {0, 50}, {520, 170}),
                              ui::Style("button", ui::colors::Orange, "", 56.f));
    auto* buyCoin = ui::Image(buy.go, "CostCoinImage", Layout::At({0.f, 0.5f}, {150, 16}, {70, 70}), "hard_coin");
    auto* cost = ui::Label(buy.go, "Cost", Layout::At({0.f, 0.5f}, {240, 16}, {250, 80}), "0", {.fontSize = 64.f});
    auto* buyText =
        ui::Label(buy.go, "BuyDescription", Layout::At({0.5f, 0.f}, {0, 8}, {400, 52}), "BUY", {.fontSize = 42.f});
    auto select = ui::MakeButton(info, "SelectButton", Layout::At({0.5f, 0.f}, {0, 50}, {520, 170}),
                                 ui::Style("button", ui::colors::Green, "SELECT", 64.f));
    engine::GameObject* selected = ui::Group(info, "SelectedContainer", Layout::At({0.5f, 0.f}, {0, 50}, {520, 170}));
    ui::Image(selected, "Check", Layout::At({0.f, 0.5f}, {40, 0}, {90, 90}), "check", ui::colors::Green);
    ui::Label(selected, "Text", Layout::Fill(140, 0, 0, 0), "SELECTED", {.fontSize = 60.f, .color = ui::colors::Green});

    // Shop-level buttons, above both views.
    auto close = ui::MakeButton(safe, "CloseShopButton", Layout::At({0.f, 1.f}, {40, -kTopBar - 10}, {140, 140}),
                                ui::Style("back", ui::colors::Blue, "", 56.f));
    auto get = ui::MakeVideoButton(safe, "GetCoinsButton", Layout::At({1.f, 0.f}, {-40, 700}, {300, 140}),
                                   ui::Style("button", ui::colors::Green, "", 56.f));
    get.look->playerStorageSO = ctx.playerStorage.get();
    ui::Image(get.content, "Coin", Layout::At({0.f, 0.5f}, {0, 0}, {60, 60}), "coin");
    // The left inset of 66 starts the number just past the 60-unit coin.
    auto* getCount = ui::Label(get.content, "Count", Layout::Fill(66, 0, 0, 0), "", {.fontSize = 52.f});
    // Hidden from the start; the shop controller receives the button and its count label below.
    get.go->SetActive(false);

    previewRoot->SetActive(false);
    auto* reveal = previewRoot->AddComponent<game::OpenedSkinPanelController>();
    // The controller sits on previewRoot and is given the inner object as its panel, so the view
    // can be hidden without switching off the object that runs the controller.
    reveal->panelContainer = preview;
    reveal->playerStorageSO = ctx.playerStorage.get();
    reveal->soundEventSO = ctx.soundEvent.get();
    reveal->skinStorageSO = ctx.skinStorage.get();
    reveal->dependencyContainerSO = ctx.dependencyContainer.get();
    reveal->leftSideButton = left.button;
    reveal->rightSideButton = right.button;
    reveal->buyButton = buy.button;
    reveal->selectButton = select.button;
    reveal->rotationButton = rotation.button;
    reveal->buyCoinImage = buyCoin;
    reveal->heroName = name;
    reveal->heroDescriptionName = description;
    reveal->coastName = cost;
    reveal->buyDescriptionName = buyText->gameObject();
    reveal->selectedContainer = selected;
    reveal->pointsContainer = ui::RectOf(points);
    reveal->pointPrefab = kSkinPoint;
    reveal->skinsContainer = skinsGroup;
    reveal->dragArea = drag;
    // The view is hidden before its root is switched on, so wiring the controller does not open
    // the reveal.
    preview->SetActive(false);
    previewRoot->SetActive(true);

    root->SetActive(false);
    auto* shop = root->AddComponent<game::UIShopPanelController>();
    shop->panelContainer = container;
    shop->playerStorageSO = ctx.playerStorage.get();
    shop->gameStorageSO = ctx.gameStorage.get();
    shop->soundEventSO = ctx.soundEvent.get();
    shop->skinStorageSO = ctx.skinStorage.get();
    shop->shopRect = ui::RectOf(content);
    shop->shopParrent = ui::RectOf(forSale);
    shop->shopScrollRect = scroll;
    shop->availableParrent = ui::RectOf(available);
    shop->shopItemPrefab = kShopItem;
    shop->shopItemSoonPrefab = kShopItemSoon;
    shop->heroRectContainer = grids;
    // This is the same object the reveal controller holds as panelContainer. Both controllers can
    // switch it, so a change to how one shows or hides it has to be checked against the other.
    shop->heroPreviewContainer = preview;
    shop->closeShopButton = close.button;
    shop->getButton = get.button;
    shop->getButtonCountText = getCount;
    root->SetActive(true);
}

// ---- boxes -------------------------------------------------------------------------------

void ComposeBoxes(GameContext& ctx) {
    engine::GameObject* root = ui::Group(ctx.canvas, "BoxesPanel", Layout::Fill());
    engine::GameObject* container =
        ui::Panel(ui::SafeArea(root, "BoxesSafeArea"), "BoxesContainer", Layout::Fill(30, 40, 30, kTopBar));
    ui::Label(container, "Title", Layout::Band(1.f, -20, 90), "KEY BOXES", {.fontSize = 72.f});

    // The coin line and the skin line share one band under the title. The controller gets both,
    // and they are readable only when one of them is hidden.
    engine::GameObject* coinsPrize = ui::Group(container, "CoinsBestPrize", Layout::Band(1.f, -105, 120));
    ui::Image(coinsPrize, "Coin", Layout::At({0.5f, 0.5f}, {-300, 0}, {110, 110}), "coin");
    ui::Label(coinsPrize, "Text", Layout::Center({70, 0}, {640, 100}), "BEST PRIZE: COINS", {.fontSize = 52.f});
    engine::GameObject* skinPrize = ui::Group(container, "SkinBestPrize", Layout::Band(1.f, -105, 120));
    auto* prizeIcon = ui::Image(skinPrize, "SkinIcon", Layout::At({0.5f, 0.5f}, {-300, 0}, {120, 120}), "circle");
    ui::Label(skinPrize, "Text", Layout::Center({70, 0}, {640, 100}), "BEST PRIZE: NEW SKIN", {.fontSize = 52.f});

    std::vector<engine::Ref<engine::Image>> keys;
    // Slots are 130 apart, starting at -130: indices 0, 1 and 2 give -130, 0 and 130, a centred
    // row with 40 units between pictures 90 wide. The row is centred for three slots; another
    // count needs a new starting offset.
    for (int i = 0; i < game::GameBaseParameters::ShownKeySlots; ++i)
        keys.emplace_back(ui::Image(container, "Key" + std::to_string(i),
                                    Layout::At({0.5f, 1.f}, {-130.f + 130.f * static_cast<float>(i), -270}, {90, 90}),
                                    "key"));

    // Drawn smaller than the boxes are made, so the nine of them, the odds and the buttons fit
    // the shortest safe area.
    engine::GameObject* grid = ui::Group(container, "Grid", Layout::At({0.5f, 1.f}, {0, -350}, {900, 900}));
    // Three boxes of 280 with two gaps of 30 fill the 900 units exactly. The scale then brings the
    // grid down to 756 on screen and a box to about 235, while the layout inside keeps working in
    // unscaled units.
    grid->transform().localScale = glm::vec3(0.84f, 0.84f, 1.f);
    auto* gridLayout = grid->AddComponent<game::MetaGridLayout>();
    gridLayout->columns = 3;
    gridLayout->spacing = {30.f, 30.f};
    gridLayout->fitHeight = false;

    // The odds take 210 to 360 from the bottom, just above the buttons, which end at 200.
    auto* odds = ui::Label(container, "OddsText", Layout::Band(0.f, 210, 150), "",
                           {.fontSize = 42.f, .color = ui::colors::Muted, .bold = false});
    auto close = ui::MakeButton(container, "BoxesCloseButton", Layout::At({0.5f, 0.f}, {-230, 50}, {400, 150}),
                                ui::Style("button", ui::colors::Blue, "CLOSE", 56.f));
    auto more = ui::MakeVideoButton(container, "MoreKeysButton", Layout::At({0.5f, 0.f}, {230, 50}, {400, 150}),
                                    ui::Style("button", ui::colors::Green, "+3 KEYS", 56.f));
    more.look->playerStorageSO = ctx.playerStorage.get();

    root->SetActive(false);
    auto* boxes = root->AddComponent<game::BoxesPanelController>();
    boxes->panelContainer = container;
    boxes->playerStorageSO = ctx.playerStorage.get();
    boxes->skinStorageSO = ctx.skinStorage.get();
    boxes->gameStorageSO = ctx.gameStorage.get();
    boxes->soundEventSO = ctx.soundEvent.get();
    boxes->gridContainer = ui::RectOf(grid);
    boxes->boxCellPrefab = kBoxCell;
    boxes->closePanelButton = close.button;
    boxes->addKeyADSButton = more.button;
    // The list is copied and not moved, because the loop at the end of this function still needs
    // the slots.
    boxes->keyIconImage = keys;
    boxes->yesKeySprite = "key";
    boxes->noKeySprite = "lock";
    boxes->coinsBestPrize = coinsPrize;
    boxes->skinBestPrize = skinPrize;
    boxes->skinIcon = prizeIcon;
    boxes->oddsText = odds;
    container->SetActive(false);
    // Switching the root on is what fills boxCells, so the key slots can be added to the cells'
    // marks after this line and not before. The container is already hidden by then, so the panel
    // does not show while its cells are made.
    root->SetActive(true);
    // The cells are made now.
    for (auto& cell : boxes->boxCells)
        if (cell)
            if (auto* look = cell->gameObject()->GetComponent<game::ButtonStateLook>())
                for (auto& key : keys) look->marks.emplace_back(ui::RectOf(key->gameObject()));
}

// ---- tasks -------------------------------------------------------------------------------

void ComposeTasks(GameContext& ctx) {
    engine::GameObject* root = ui::Group(ctx.canvas, "TasksPanel", Layout::Fill());
    engine::GameObject* container =
        ui::Panel(ui::SafeArea(root, "TasksSafeArea"), "TasksContainer", Layout::Fill(30, 40, 30, kTopBar));
    ui::Label(container, "Title", Layout::Band(1.f, -20, 90), "TASKS", {.fontSize = 72.f});
    // The insets clear the title above, which ends at 110, and the close button below, which ends
    // at 200. At the full reference width the view is 1080 - 60 - 60 = 960 wide, exactly the width
    // of a task card, so wider insets here would call for a narrower card.
    engine::GameObject* viewport =
        ui::Panel(container, "TaskScroll", Layout::Fill(30, 220, 30, 130), ui::colors::Clear);
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    engine::GameObject* content = ui::Group(viewport, "TaskContent", Layout::Band(1.f, 0, 0));
    auto* list = content->AddComponent<game::MetaGridLayout>();
    list->columns = 1;
    list->spacing = {0.f, 30.f};
    scroll->content = ui::RectOf(content);
    auto close = ui::MakeButton(container, "TasksCloseButton", Layout::At({0.5f, 0.f}, {0, 50}, {420, 150}),
                                ui::Style("button", ui::colors::Blue, "CLOSE", 56.f));

    root->SetActive(false);
    auto* tasks = root->AddComponent<game::TasksPanelController>();
    tasks->panelContainer = container;
    tasks->soundEventSO = ctx.soundEvent.get();
    // The panel is given no player storage: the cards bring their own, set by the template. It
    // needs just the template's name and the place to put them.
    tasks->taskCardPrefab = kTaskCard;
    tasks->tasksContainer = ui::RectOf(content);
    tasks->taskScroll = scroll;
    tasks->closeButton = close.button;
    container->SetActive(false);
    root->SetActive(true);
}

// ---- offline reward ----------------------------------------------------------------------

void ComposeOfflineReward(GameContext& ctx) {
    engine::GameObject* root = ui::Group(ctx.canvas, "OfflineRewardPanel", Layout::Fill());
    // This panel fills the canvas itself and not the safe area, so its dimming also covers the top
    // bar, unlike the other three screens. The empty last argument gives it no picture name.
    engine::GameObject* container = ui::Panel(root, "OfflineContainer", Layout::Fill(), ui::colors::Dim, "");
    auto offlineWindow = ui::MakeWindow(container, "Window", Layout::Center({0, 0}, {900, 900}), "OFFLINE EARNINGS",
                                        68.f, "OfflineCloseButton");
    engine::GameObject* window = offlineWindow.go;
    ui::Image(window, "Coin", Layout::Center({-170, 140}, {150, 150}), "coin");
    auto* value = ui::Label(window, "Value", Layout::Center({80, 140}, {360, 130}), "x0",
                            {.fontSize = 96.f, .color = ui::colors::Gold});
    auto* info =
        ui::Label(window, "InfoText", Layout::Center({0, -40}, {820, 90}), "", {.fontSize = 44.f, .bold = false});
    auto get = ui::MakeButton(window, "GetRewardButton", Layout::At({0.5f, 0.f}, {0, 70}, {480, 170}),
                              ui::Style("button", ui::colors::Green, "GET", 72.f));
    // A reference into offlineWindow, which lives until the function returns; what the controller
    // keeps is the button taken from it below.
    auto& close = offlineWindow.close;

    root->SetActive(false);
    auto* offline = root->AddComponent<game::OfflineRewardPanelController>();
    offline->panelContainer = container;
    offline->playerStorage = ctx.playerStorage.get();
    offline->soundEventSO = ctx.soundEvent.get();
    offline->value = value;
    offline->infoText = info;
    offline->getRewardButton = get.button;
    offline->closeButton = close.button;
    offline->coinSpown = ui::RectOf(value->gameObject());
    container->SetActive(false);
    root->SetActive(true);
}

}  // namespace

// The order matters. The pictures are filled in before any card can read them, and the templates
// are registered before the panels, because ComposeBoxes already makes its cells while it runs.
void ComposeMetaScreens(GameContext& ctx) {
    // A canvas already in the context is reused, and a new one is stored there, so the four
    // screens end up under the same parent.
    if (!ctx.canvas) ctx.canvas = ui::Canvas(ctx.scene, "ScreenCanvas");
    // Without a skin catalogue this step is skipped, and the templates and controllers are then
    // handed a null skin storage.
    if (ctx.skinStorage) FillCataloguePictures(*ctx.skinStorage);
    RegisterTemplates(ctx);
    ComposeShop(ctx);
    ComposeBoxes(ctx);
    ComposeTasks(ctx);
    ComposeOfflineReward(ctx);
}

}  // namespace app
