#pragma once
// What the home screen asks of the training centre: whether a balance covers one of its two
// global upgrades, which points the hand at the training button. The training centre's economy
// installs it on the salon's world (`world.Services().Set<ITrainingCentre>(...)`); without one no
// upgrade counts as affordable.

namespace snipwell {

struct IdleCurrency;

class ITrainingCentre {
  public:
    virtual ~ITrainingCentre() = default;

    /// True when `balance` covers the next earning upgrade's price or the next speed upgrade's.
    virtual bool CanAffordTrainingUpgrade(const IdleCurrency& balance) const = 0;

  protected:
    ITrainingCentre() = default;
    ITrainingCentre(const ITrainingCentre&) = default;
    ITrainingCentre& operator=(const ITrainingCentre&) = default;
};

}  // namespace snipwell
