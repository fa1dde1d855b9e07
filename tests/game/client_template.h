#pragma once
// A complete client template for tests: every reference the level flow reads is filled with a
// small object (boxes made with snip::Mesh, animators without controllers that record what they
// are told, particle systems that do not play on their own). One builder covers adult face
// clients, body clients, kids with their companion, special clients and surprise levels.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"
#include "engine/scene/prefab.h"
#include "game/client_presentation.h"
#include "game/enums.h"
#include "game/pimple_cam_pos.h"
#include "game/task_cam_pos.h"

namespace snipwell::test {

/// Records what the level flow asks of the client's presentation.
class RecordingPresentation : public snip::Behaviour, public IClientPresentation {
  public:
    int blinkStarts = 0;
    int cutAreaHides = 0;
    int recolourings = 0;
    void StartBlinking() override { ++blinkStarts; }
    void HideCutArea() override { ++cutAreaHides; }
    void StartRecolouring() override { ++recolourings; }
};

struct ClientRecipe {
    std::string name = "Client";
    Gender gender = Gender::Boy;
    CutType cutType = CutType::Face;
    bool special = false;
    bool surprise = false;
    std::vector<TaskType> tasks = {TaskType::HairCut};
    /// Pimples with their pus, pop and redness effects.
    int pimples = 0;
    /// A TaskCamPos with these entries, when given.
    std::optional<std::vector<AllPos>> taskCams;
    /// A PimpleCamPos with these entries, when given.
    std::optional<std::vector<CamPos>> pimpleCams;
    /// Kids only: a companion template (false leaves kidFemale empty).
    bool companion = true;
    /// Jeans and body-hair animators (optional on a template).
    bool jeans = true;
    bool bodyHairAnimator = true;
    /// The real presentation (ClientLook) instead of the recording one.
    bool realLook = false;
    /// Tasks carry their work areas ("Area k"); false leaves every task without one.
    bool workAreas = true;
    float nextBtnProgress = 0.75f;
    float autoCompletePer = 0.98f;
    float camXPos = 0.05f;
    float camYPos = 0.12f;
    float camYEular = 170.0f;
    float camFOV = 42.0f;
    float neckAngle = 6.0f;
    std::string taskText = "A short trim, please";
};

/// The opaque-ish red of the wax task's reddened skin, as the template's material holds it.
inline constexpr snip::Color kTemplateRed{0.8f, 0.1f, 0.1f, 0.4f};

/// A tiny box mesh with `blendShapes` shapes (each moves every corner up by 0.01 at weight 100).
std::shared_ptr<snip::Mesh> BoxMesh(const std::string& name, int blendShapes);

/// A tool template whose root carries a Tool for `task`.
snip::Prefab ToolTemplate(const std::string& name, TaskType task);

/// The companion template: a KidFemale with its three animators on children.
snip::Prefab CompanionTemplate();

/// The client template. Object names below the root: "Body", "Cloth", "Apron", "Jeans",
/// "Bodyhair", "Face", "Neck", "Bodyhair1", "Bodyhair2", "Towel", "OutSideWax", "WaxMesh",
/// "BlackHeads", "Outline", "RedMesh", "DirtHair", "SetHair", "Task k" (only task 0 active) with
/// "Area k", "Pimple k" (with its child "Pimple k burst"), "Pus k", "Pop k", "Redness k".
snip::Prefab ClientTemplate(const ClientRecipe& recipe);

}  // namespace snipwell::test
