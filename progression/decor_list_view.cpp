/*
 * Draws one entry that sells a decoration's next level for money. SetUI reloads the record and
 * lets Price choose between three looks: nothing left to buy, a video step without a button, or a
 * money step whose button greys out when the balance is short. BtnBuy asks for the price again,
 * takes and saves the money, raises and saves the level, then redraws the entry and shows the new
 * model in the room.
 */
#include "progression/decor_list_view.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/ui_manager.h"
#include "grooming/nice_vibration_manager.h"
#include "grooming/sound_manager.h"
#include "idle/idle_currency.h"
#include "progression/decor_effect.h"
#include "progression/decor_items.h"
#include "progression/salon_rating.h"

namespace snipwell {
namespace {

constexpr snip::Color kUnaffordable{0.5f, 0.5f, 0.5f, 1.0f};

// Prefers the UI manager's record, so that BtnBuy can charge through UpdateMoney; the registered
// asset serves when there is no manager or it holds no data.
std::shared_ptr<GameData> Game() {
    if (UIManager* ui = UIManager::Instance.Get(); ui && ui->Data) return ui->Data;
    return DataAssets::Get<GameData>(GameData::kAssetName);
}

}  // namespace

// The colour seen at the first call is remembered and every tint multiplies that, not the current
// colour. A red of 0.8 greys to 0.4 and stays 0.4 on the next grey redraw instead of sinking to
// 0.2; white brings back 0.8.
void DecorListView::Tint(snip::Graphic* graphic, const snip::Color& tint) {
    if (!graphic) return;
    const snip::Color* base = nullptr;
    for (const auto& [g, colour] : designed)
        if (g.Get() == graphic) base = &colour;
    if (!base) {
        designed.emplace_back(snip::Handle<snip::Graphic>(graphic), graphic->color);
        base = &designed.back().second;
    }
    graphic->color = {base->r * tint.r, base->g * tint.g, base->b * tint.b, base->a * tint.a};
}

void DecorListView::OnEnable() {
    if (Data) SetUI();
}

// The room's decoration answers first because its top level also depends on how many models it
// has; the data asset's price list is only the fallback.
std::optional<int32_t> DecorListView::Price() const {
    if (DecorItems* room = item.Get()) return room->NextPrice();
    return Data ? Data->PriceAt(Data->MyData.Level) : std::nullopt;
}

void DecorListView::SetUI() {
    if (!Data) return;
    Data->LoadData();
    if (DecorItems* room = item.Get()) room->ClampLevel();
    if (snip::Text* level = tLevel.Get()) level->text = "Level " + std::to_string(Data->MyData.Level);
    const std::optional<int32_t> price = Price();
    snip::Graphic* button = nullptr;
    if (snip::GameObject* b = BuyBTNGO.Get()) button = b->GetComponent<snip::Image>();
    if (!price) {
        snip::SetActive(BuyBTNGO, false);
        if (snip::Text* cost = tCost.Get()) cost->text = "";
        Tint(icon.Get(), snip::Color::White());
        return;
    }
    if (*price < 0) {
        // A video step is unlocked in the room, where its tag offers the video.
        snip::SetActive(BuyBTNGO, false);
        if (snip::Text* cost = tCost.Get()) cost->text = "Video";
        Tint(icon.Get(), snip::Color::White());
        return;
    }
    // A price of 0 lands here too and is sold with the button. When the balance is short the
    // button is only tinted, not hidden, so a tap still reaches BtnBuy and brings up the message.
    snip::SetActive(BuyBTNGO, true);
    if (snip::Text* cost = tCost.Get()) cost->text = std::to_string(*price);
    std::shared_ptr<GameData> game = Game();
    const bool unaffordable = !game || !CanPay(game->MyData.money, IdleCurrency(*price));
    const snip::Color colour = unaffordable ? kUnaffordable : snip::Color::White();
    Tint(icon.Get(), colour);
    Tint(button, colour);
}

void DecorListView::UpdateDecor() {
    if (Data) Data->MyData.Level += 1;
}

void DecorListView::BtnBuy() {
    const std::optional<int32_t> price = Price();
    // A video step has no money price: buying it here would pay the player.
    if (!Data || !price || *price < 0) return;
    std::shared_ptr<GameData> game = Game();
    if (!game) return;
    if (!CanPay(game->MyData.money, IdleCurrency(*price))) {
        snip::Transform* parent = transform()->parent();
        if (NEC.IsValid()) {
            if (snip::GameObject* message = snip::Instantiate(*gameObject()->world(), NEC, parent)) {
                message->SetActive(true);
                gameObject()->world()->Destroy(message, kNotEnoughCashSeconds);
            }
        }
        return;
    }
    // The progress record first: a crash before the decoration's save loses the level, never
    // gives the money back.
    if (UIManager* ui = UIManager::Instance.Get(); ui && ui->Data == game)
        ui->UpdateMoney(-*price);
    else
        game->MyData.money = game->MyData.money - IdleCurrency(*price);
    game->SaveData();
    UpdateDecor();
    // Must come before SetUI, which loads the record again and would otherwise replace the level
    // just raised in memory.
    Data->SaveData();
    SetUI();
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayBtnSound();
    if (NiceVibrationManager* haptics = NiceVibrationManager::Instance.Get()) haptics->TriggerLightImpact();
    if (ISalonRating* rating = snip::FindService<ISalonRating>(*this)) rating->UpdateXpValue(rating->DecorXp(), 0);

    // The purchase is complete and saved by now; without a decoration in the room only the showing
    // is skipped, and the list stays open.
    DecorItems* room = item.Get();
    if (!room) return;
    room->SetItem();
    snip::SetActive(listPanel, false);
    if (GameManager* gm = GameManager::Instance.Get(); gm && gm->ChairDData == Data) gm->SetDecorChair();
    if (DecorEffect* reveal = effect.Get()) {
        // Read after the level has risen, so the reveal gets the newly bought model and not the
        // previous one.
        reveal->Item = room->CurrentModel();
        reveal->ShowItem(true);
    }
}

}  // namespace snipwell
