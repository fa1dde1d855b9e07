#include "idle/training_economy.h"

#include "idle/idle_game_data.h"

namespace snipwell {

bool TrainingEconomy::CanAffordTrainingUpgrade(const IdleCurrency& balance) const {
    if (!idleGameData) return false;
    // An asset never loaded holds no prices yet, and every upgrade would look free.
    if (!idleGameData->IsLoaded()) idleGameData->LoadData();
    return CanPay(balance, idleGameData->MyData.EarningUpdate) || CanPay(balance, idleGameData->MyData.SpeedUpdate);
}

}  // namespace snipwell
