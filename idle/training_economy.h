#pragma once
// The training centre's answer to the salon's home screen: whether a balance covers one of the
// two global upgrades. Installed on the world's services by the game (content::InstallGame); it
// reads the shared IdleGameData, loading its record first when the training centre has not been
// opened yet in this process.

#include <memory>

#include "idle/training_centre.h"

namespace snipwell {

class IdleGameData;

class TrainingEconomy final : public ITrainingCentre {
  public:
    explicit TrainingEconomy(std::shared_ptr<IdleGameData> data) : idleGameData(std::move(data)) {}

    bool CanAffordTrainingUpgrade(const IdleCurrency& balance) const override;

  private:
    std::shared_ptr<IdleGameData> idleGameData;
};

}  // namespace snipwell
