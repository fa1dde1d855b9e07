#pragma once
// Gives a plain hair mesh its starting colour on its first frame: every vertex opaque black.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/mesh_filter.h"

namespace snipwell {

class HairData : public snip::Behaviour {
  public:
    HairData() = default;
    ~HairData() override;

    snip::Handle<snip::MeshFilter> mesh;

    void Start() override;
};

}  // namespace snipwell
