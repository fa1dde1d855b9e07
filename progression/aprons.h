#pragma once
// The apron record as an arriving client reads it: the material of the apron that clients wear.
// The apron feature installs it on its world (`world.Services().Set<IAprons>(...)`); without
// one, or when it gives no material, the template's apron keeps its look.

#include <memory>

namespace snip {
class Material;
}  // namespace snip

namespace snipwell {

class IAprons {
  public:
    virtual ~IAprons() = default;

    /// The material of the current apron (the record's currentApron), or null.
    virtual std::shared_ptr<snip::Material> CurrentApronMaterial() const = 0;

  protected:
    IAprons() = default;
    IAprons(const IAprons&) = default;
    IAprons& operator=(const IAprons&) = default;
};

}  // namespace snipwell
