/*
 * Replaces whatever colours a plain hair mesh held with one opaque black entry per vertex when the
 * behaviour starts; without a mesh filter it logs a warning and changes nothing.
 */
#include "grooming/hair_data.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace snipwell {

HairData::~HairData() = default;

void HairData::Start() {
    snip::MeshFilter* filter = mesh.Get();
    if (!filter) {
        snip::Log::Warning("HairData on '" + gameObject()->name + "' has no mesh filter");
        return;
    }
    const std::shared_ptr<snip::Mesh>& m = filter->mesh();
    snip::Log::Info(std::to_string(m->vertexCount()));
    std::vector<snip::Color> colours(static_cast<size_t>(m->vertexCount()), snip::Color(0, 0, 0, 1));
    m->SetColors(colours);
}

}  // namespace snipwell
