// The --progress lines of the levels: the saved level index and balance read after every frame.
#include <cmath>
#include <cstdio>

#include "content/bot.h"
#include "game/client.h"
#include "game/data_assets.h"
#include "game/game_data.h"
#include "game/game_manager.h"
#include "game/level_screens.h"
#include "progression/salon_rating_data.h"

namespace snipwell::content {

std::string LevelWatch::Line(const FinishedLevel& l) {
    char buf[256];
    // Whole coins while they stay readable; past that (and past the double range, where a plain
    // number would throw) the game's short form.
    auto amount = [](const IdleCurrency& a) {
        if (const double real = a.RealValue(); std::fabs(real) < 1e21) {
            char number[64];
            std::snprintf(number, sizeof number, "%.0f", real);
            return std::string(number);
        }
        IdleCurrency shown = a;
        return shown.ToShortString("#.##");
    };
    std::snprintf(buf, sizeof buf, "level=%lld client=%s verdict=%s coins=%s balance=%s",
                  static_cast<long long>(l.level), l.client.c_str(),
                  !l.verdictKnown ? "unknown"
                  : l.liked       ? "liked"
                                  : "disliked",
                  amount(l.coins).c_str(), amount(l.balance).c_str());
    std::string line = buf;
    if (l.rated) {
        std::snprintf(buf, sizeof buf, " xp=%d/%d stars=%.2f", l.xp, l.xpTarget,
                      static_cast<double>(l.stars));
        line += buf;
    }
    return line;
}

void LevelWatch::Observe(snip::World& world) {
    training.Observe(world);
    rating.Observe(world);
    const IdleCurrency paidNow = rating.TakeRewards();
    auto data = DataAssets::Get<GameData>(GameData::kAssetName);
    if (!data) return;
    const SaveData& save = data->MyData;
    GameManager* gm = GameManager::Instance.Get();
    Client* c = gm ? gm->currentClient.Get() : nullptr;
    if (!gm) {  // the record is live only in the salon
        frameBalance = save.money;
        return;
    }
    if (!started) {
        started = true;
        lastIndex = save.Client;
        frameBalance = save.money;
    }
    decor.Observe(world);
    const bool loaded = c && c != client.Get();
    if (loaded) {
        client = c;
        clientName = c->gameObject()->name;
        verdictKnown = false;
    }
    // The verdict as the screens decide it, taken while the client shows it and up to the claim.
    if (c && (c->State() == LevelState::Verdict || c->State() == LevelState::Finishing))
        if (ILevelScreens* screens = FindLevelScreens(world)) {
            liked = screens->IsSucess();
            verdictKnown = true;
        }
    if (save.Client != lastIndex && loaded) {
        // Loading a client moves the index only to repair an entry of the level order that names
        // no client; no level was played for it.
        lastIndex = save.Client;
    } else if (save.Client != lastIndex) {
        FinishedLevel f;
        f.level = int64_t{lastIndex} + 1;
        f.client = clientName;
        f.verdictKnown = verdictKnown;
        f.liked = liked;
        // What the level paid: what its claim's frame added (purchases between claims are not taken
        // off), less a star reward paid in that same frame (it has its own line).
        f.coins = save.money - frameBalance - paidNow;
        f.balance = save.money;
        if (DataAssets::IsLoaded<SalonRatingData>(SalonRatingData::kAssetName)) {
            auto r = DataAssets::Get<SalonRatingData>(SalonRatingData::kAssetName);
            f.rated = true;
            f.xp = r->MyData.xpValue;
            f.xpTarget = r->CurrentXpTarget;
            f.stars = r->MyData.StarValue;
        }
        levels.push_back(f);
        lastIndex = save.Client;
        verdictKnown = false;
    }
    frameBalance = save.money;
}

std::vector<std::string> LevelWatch::Drain() {
    std::vector<std::string> out = training.Drain();
    for (std::string& line : decor.Drain()) out.push_back(std::move(line));
    for (std::string& line : rating.Drain()) out.push_back(std::move(line));
    for (; drained < levels.size(); ++drained) out.push_back(Line(levels[drained]));
    return out;
}

}  // namespace snipwell::content
