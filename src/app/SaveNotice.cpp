/*
 * Shows or hides the band according to the store's last write error, which it reads on each
 * update. The component sits on the canvas and not on the band, so hiding the band does not switch
 * the component off with it.
 */
#include "app/SaveNotice.h"

#include "app/GameContext.h"
#include "app/ui/UiBuilder.h"

namespace app {

void SaveNotice::Update() {
    const std::string why = prefs ? prefs->lastWriteError() : std::string();
    if (!why.empty()) text->text = TextFor(why);
    // Acts only when the state changes, so SetActive is not repeated on every update.
    if (band->activeSelf() != !why.empty()) band->SetActive(!why.empty());
}

SaveNotice* ComposeSaveNotice(GameContext& ctx) {
    auto* canvas = ui::Canvas(ctx.scene, "SaveNoticeCanvas", 1000);
    auto* notice = canvas->AddComponent<SaveNotice>();
    notice->prefs = ctx.prefs.get();
    auto* safe = ui::SafeArea(canvas, "SaveNoticeArea");
    notice->band = ui::Panel(safe, "SaveNotice", ui::Layout::Band(1.f, -150.f, 220.f), ui::colors::Red);
    notice->text = ui::Label(notice->band, "SaveNoticeText", ui::Layout::Fill(24, 12, 24, 12), "",
                             {.fontSize = 34.f, .bold = false});
    notice->band->SetActive(false);
    return notice;
}

}  // namespace app
