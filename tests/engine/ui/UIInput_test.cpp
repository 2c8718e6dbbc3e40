#include "engine/ui/UIInput.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

namespace {

struct InputFixture : ::testing::Test {
    engine::Scene scene;
    engine::UIInput input{scene};
    engine::GameObject* canvasGo = scene.CreateGameObject("Canvas");
    engine::Canvas* canvas = canvasGo->AddComponent<engine::Canvas>();
    engine::RectTransform* root = canvasGo->AddComponent<engine::RectTransform>();

    template <class W>
    W* Widget(const char* name, glm::vec2 pos, glm::vec2 size, engine::Transform* parent = nullptr) {
        auto* go = scene.CreateGameObject(name, parent ? parent : &canvasGo->transform());
        go->AddComponent<engine::RectTransform>()->Place({0, 0}, pos, size);
        go->AddComponent<engine::Image>();
        return go->AddComponent<W>();
    }
};

// A tap reaches onTap whether the button acts on it or not (a locked one shows why there);
// a release outside or a hidden button is no tap.
TEST_F(InputFixture, ButtonClicksOnReleaseInsideOnly) {
    auto* b = Widget<engine::Button>("b", {100, 100}, {200, 100});
    int clicks = 0, taps = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onTap.AddListener([&] { ++taps; });
    input.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 1);
    input.PointerDown({150, 150});
    EXPECT_TRUE(b->pressed());
    input.PointerUp({900, 900});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(b->pressed());
    b->interactable = false;
    input.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 2);
    b->interactable = true;
    b->gameObject()->SetActive(false);
    input.Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 2);
}

// A second finger taps a button while the first holds and drags elsewhere: each finger's
// up ends its own press, so neither steals the other's click or drag.
TEST_F(InputFixture, EachFingerKeepsItsOwnPress) {
    auto* a = Widget<engine::Button>("a", {0, 0}, {300, 300});
    auto* b = Widget<engine::Button>("b", {600, 0}, {300, 300});
    int clicksA = 0, clicksB = 0;
    a->onClick.AddListener([&] { ++clicksA; });
    b->onClick.AddListener([&] { ++clicksB; });
    auto* pad = Widget<engine::EventTrigger>("pad", {0, 1000}, {1080, 600});
    int drags = 0;
    pad->onDrag.AddListener([&](const engine::PointerEventData& d) {
        EXPECT_EQ(d.pointerId, 1);
        ++drags;
    });

    input.PointerDown({100, 1100}, 1);
    input.PointerDown({700, 100}, 2);  // second finger on b
    input.PointerMove({400, 1100}, 1);
    input.PointerUp({700, 100}, 2);
    EXPECT_EQ(clicksB, 1);
    input.PointerMove({500, 1100}, 1);  // the first finger still drags
    EXPECT_EQ(drags, 2);
    input.PointerUp({500, 1100}, 1);
    EXPECT_EQ(clicksA, 0);

    // Ups and moves of a finger that is not down do nothing.
    input.PointerDown({100, 100}, 3);
    input.PointerUp({100, 100}, 4);
    input.PointerMove({700, 100}, 4);
    EXPECT_TRUE(a->pressed());
    input.PointerUp({100, 100}, 3);
    EXPECT_EQ(clicksA, 1);
}

TEST_F(InputFixture, TopmostElementTakesThePointer) {
    auto* under = Widget<engine::Button>("under", {0, 0}, {500, 500});
    auto* over = Widget<engine::Button>("over", {100, 100}, {100, 100});
    int u = 0, o = 0;
    under->onClick.AddListener([&] { ++u; });
    over->onClick.AddListener([&] { ++o; });
    input.Tap({150, 150});
    input.Tap({400, 400});
    EXPECT_EQ(o, 1);
    EXPECT_EQ(u, 1);
    // A plain image on top blocks the button below it.
    auto* cover = scene.CreateGameObject("cover", &canvasGo->transform());
    cover->AddComponent<engine::RectTransform>()->Stretch();
    cover->AddComponent<engine::Image>();
    input.Tap({150, 150});
    EXPECT_EQ(o, 1);
    cover->GetComponent<engine::Image>()->raycastTarget = false;
    input.Tap({150, 150});
    EXPECT_EQ(o, 2);
}

// A listener that clears the list and adds another during a click: this click still calls
// the list as it was, the next one the new list.
TEST_F(InputFixture, ListenersChangedDuringAClickTakeEffectFromTheNextOne) {
    auto* button = Widget<engine::Button>("b", {0, 0}, {100, 100});
    std::string calls;
    button->onClick.AddListener([&] {
        calls += "a";
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([&] { calls += "c"; });
    });
    button->onClick.AddListener([&] { calls += "b"; });
    input.Tap({50, 50});
    EXPECT_EQ(calls, "ab");
    input.Tap({50, 50});
    EXPECT_EQ(calls, "abc");
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

// Root canvases are hit in their sorting order whatever order they were made in; equal
// orders keep the order they were made in.
TEST_F(InputFixture, TheCanvasSortedOnTopTakesThePointer) {
    std::string hits;
    auto button = [&](const char* name, glm::vec2 pos, glm::vec2 size, engine::Transform* parent) {
        Widget<engine::Button>(name, pos, size, parent)->onClick.AddListener([&hits, name] { hits += name; });
    };
    auto makeCanvas = [&](const char* name, int order) {
        auto* go = scene.CreateGameObject(name);
        go->AddComponent<engine::Canvas>()->sortingOrder = order;
        go->AddComponent<engine::RectTransform>();
        return &go->transform();
    };
    canvas->sortingOrder = 10;  // made first, drawn last
    button("F", {0, 0}, {200, 200}, nullptr);
    engine::Transform* back = makeCanvas("back", 5);
    button("H", {0, 0}, {200, 200}, back);
    button("A", {300, 0}, {200, 200}, back);
    button("B", {300, 0}, {100, 100}, makeCanvas("back2", 5));
    input.Tap({50, 50});    // F over H
    input.Tap({350, 50});   // B over A: the same order, made later
    input.Tap({450, 150});  // A alone
    EXPECT_EQ(hits, "FBA");
}

// The draw order starts at root canvases only: a canvas nested in another draws with it, in
// its place, and an inactive one draws nothing.
TEST_F(InputFixture, DrawOrderWalksRootCanvasesOnlyNestedOnesInPlace) {
    auto* a = scene.CreateGameObject("a", &canvasGo->transform());
    auto* inner = scene.CreateGameObject("inner", &a->transform());
    inner->AddComponent<engine::Canvas>()->sortingOrder = -5;  // nested: its order is not a root's
    auto* b = scene.CreateGameObject("b", &inner->transform());
    auto* off = scene.CreateGameObject("off");
    off->AddComponent<engine::Canvas>()->sortingOrder = -10;
    scene.CreateGameObject("offChild", &off->transform());
    off->SetActive(false);
    std::string names;
    for (engine::GameObject* go : engine::UIInput::DrawOrder(scene)) names += go->name + " ";
    EXPECT_EQ(names, "Canvas a inner b ");
    (void)b;
}

// The target under the pointer is the element's graphic as it is now: a graphic removed later
// no longer catches the pointer and the element under it takes it.
TEST_F(InputFixture, AnElementWhoseGraphicIsGoneLetsThePointerThrough) {
    std::string hits;
    auto* under = Widget<engine::Button>("under", {0, 0}, {200, 200});
    under->onClick.AddListener([&] { hits += "U"; });
    auto* over = scene.CreateGameObject("over", &canvasGo->transform());
    over->AddComponent<engine::RectTransform>()->Place({0, 0}, {0, 0}, {200, 200});
    auto* overImage = over->AddComponent<engine::Image>();
    EXPECT_EQ(input.Raycast({50, 50}), over);
    scene.Destroy(overImage);
    scene.Step(0.f);
    EXPECT_EQ(input.Raycast({50, 50}), under->gameObject());
    input.Tap({50, 50});
    EXPECT_EQ(hits, "U");
}

TEST_F(InputFixture, PressBubblesToTheNearestHandlerAndDragsAreSeparate) {
    auto* trigger = Widget<engine::EventTrigger>("area", {0, 0}, {1080, 1920});
    auto* child = scene.CreateGameObject("label", &trigger->transform());
    child->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {100, 100});
    child->AddComponent<engine::Image>();
    int downs = 0;
    float dragged = 0;
    trigger->onPointerDown.AddListener([&](const engine::PointerEventData&) { ++downs; });
    trigger->onDrag.AddListener([&](const engine::PointerEventData& e) { dragged += e.delta.x; });
    input.PointerDown({540, 960});
    input.PointerMove({545, 960});  // under the threshold
    input.PointerMove({600, 960});
    input.PointerMove({640, 960});
    input.PointerUp({640, 960});
    EXPECT_EQ(downs, 1);
    EXPECT_FLOAT_EQ(dragged, 40 + 55);
}

TEST_F(InputFixture, ToggleFlipsAndNotifies) {
    auto* t = Widget<engine::Toggle>("t", {0, 0}, {100, 100});
    auto* check = scene.CreateGameObject("check", &t->transform());
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    input.Tap({50, 50});
    input.Tap({50, 50});
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_FALSE(check->activeSelf());
}

// A list of buttons in a 400 x 600 view whose content is 1000 tall.
struct ListFixture : InputFixture {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    engine::Button* card = nullptr;
    int clicks = 0;
    void SetUp() override {
        auto* viewGo = scene.CreateGameObject("view", &canvasGo->transform());
        viewGo->AddComponent<engine::RectTransform>()->Place({0, 0}, {200, 300}, {400, 600});
        viewGo->AddComponent<engine::Image>();
        scroll = viewGo->AddComponent<engine::ScrollRect>();
        content = scene.CreateGameObject("content", &viewGo->transform())->AddComponent<engine::RectTransform>();
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 1000};
        scroll->content = content;
        card = Widget<engine::Button>("card", {0, -300}, {300, 200}, &content->transform());
        card->gameObject()->GetComponent<engine::RectTransform>()->Place({0.5f, 1.f}, {0, -100}, {300, 200});
        card->onClick.AddListener([this] { ++clicks; });
    }
};

TEST_F(ListFixture, ADragPastTheThresholdIsNoClickOnTheCardItStartedOn) {
    const glm::vec2 at = card->gameObject()->GetComponent<engine::RectTransform>()->worldRect().center();
    // Under the threshold the press stays a click.
    input.PointerDown(at);
    input.PointerMove(at + glm::vec2(0, input.dragThreshold - 1));
    input.PointerUp(at + glm::vec2(0, input.dragThreshold - 1));
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    // Past it the list scrolls and the card lets go at once, even when the release comes
    // back over it.
    input.PointerDown(at);
    EXPECT_TRUE(card->pressed());
    input.PointerMove(at + glm::vec2(0, 60));
    EXPECT_FALSE(card->pressed());
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 60);
    input.PointerMove(at);
    input.PointerUp(at);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    // The next tap clicks again.
    input.Tap(at);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ListFixture, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    const glm::vec2 onCard = card->gameObject()->GetComponent<engine::RectTransform>()->worldRect().center();
    input.Scroll(onCard, {0, -1});  // a notch down, over a card: the list under it scrolls
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, scroll->scrollSensitivity);
    input.Scroll({300, 400}, {0, -10});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400);  // stops at the end
    input.Scroll({300, 400}, {0, 1});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400 - scroll->scrollSensitivity);
    input.Scroll({900, 1500}, {0, 5});  // outside the view
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400 - scroll->scrollSensitivity);
    input.Scroll({300, 400}, {0, 10});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputFixture, ScrollViewAwayFromTheOriginClampsItsContent) {
    auto* viewGo = scene.CreateGameObject("view", &canvasGo->transform());
    viewGo->AddComponent<engine::RectTransform>()->Place({0, 0}, {200, 300}, {400, 600});
    viewGo->AddComponent<engine::Image>();
    auto* scroll = viewGo->AddComponent<engine::ScrollRect>();
    auto* content = scene.CreateGameObject("content", &viewGo->transform())->AddComponent<engine::RectTransform>();
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1000};
    scroll->content = content;
    scroll->Clamp();
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);  // top aligned already: nothing moves
    EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 0);
    input.PointerDown({400, 600});
    input.PointerMove({400, 650});
    input.PointerMove({400, 2000});  // far past the end
    input.PointerUp({400, 2000});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 400);  // 1000 - 600: bottom edge meets the view's
    EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 1);
    input.PointerDown({400, 600});
    input.PointerMove({400, 500});
    input.PointerMove({400, -2000});
    input.PointerUp({400, -2000});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

}  // namespace
