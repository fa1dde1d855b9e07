#pragma once
// A self-contained presentation of a client model: it blinks the eyes every 3 to 6 seconds,
// plays face expressions on blend shapes, makes the area to be worked on blink until the player
// touches, and places the model at the desk or at the cutting place. No game code calls it; its
// operations are entry points for events bound by the model's builder.
//
// Face layout: shape 0 closes the eyes, 1 happy, 2 angry, 3 sad (the blinking face of the head
// builder); beards follow the face with their shape index one lower.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/enums.h"

namespace snipwell {

class Tool;

class Customer : public snip::Behaviour {
  public:
    Customer() = default;
    ~Customer() override;

    /// 0 a face model, 1 a body model (BodyType).
    int32_t bodyType = 0;
    /// The model's two looks: after (shown from the start) and before the work.
    snip::Handle<snip::GameObject> AfterMesh;
    snip::Handle<snip::GameObject> BeforeMesh;
    /// Clothes, replaced by the apron at the cutting place; optional.
    snip::Handle<snip::GameObject> Cloth;
    snip::Handle<snip::GameObject> Apron;
    /// The face: shape 0 closes the eyes, 1 to 3 are expressions; optional.
    snip::Handle<snip::SkinnedMeshRenderer> CustomerFaceAnim;
    /// Beards before and after the cut; optional.
    snip::Handle<snip::SkinnedMeshRenderer> CustomerBeardAnimBefore;
    snip::Handle<snip::SkinnedMeshRenderer> CustomerBeardAnimAfter;
    /// The tool working on the model; optional.
    snip::Handle<Tool> tool;
    /// World position and local scale when created: the cutting place.
    snip::Vector3 CuttingPos{0, 0, 0};
    snip::Vector3 cuttingScale{1, 1, 1};
    /// Work-area highlight and normal colour.
    snip::Color HightLightColor;
    snip::Color StartColor;
    /// An expression is playing.
    bool IsAnimRunning = false;
    /// The mesh marking the area to work on: the skinned one, else the plain one; optional.
    snip::Handle<snip::SkinnedMeshRenderer> ExtraSMesh;
    snip::Handle<snip::MeshFilter> ExtraMesh;
    /// The finger is down.
    bool IsToolSelect = false;
    /// Half period of the area blink, seconds.
    float BlinkTime = 0.5f;
    /// The area blink is armed.
    bool IsGameStart = false;

    /// Takes the cutting place.
    void Awake() override;
    /// Shows the after look and starts the eye blinks.
    void Start() override;
    /// While the area blink is armed: a finger down shows the normal colour, a lift blinks again.
    void Update() override;

    /// Stands the model at the desk point (0.4 lower for a body model), turned and scaled as it.
    void SetDeskPos(const snip::Transform& deskPos);
    /// Back to the cutting place; clothes off, apron on; the area blinks a second later.
    void SetCutPos();
    /// The area blinks in 1 s.
    void StartHightLight();
    /// Arms the area blink and starts it.
    void Blink();
    /// Plays expression `face`: Happy and Sad on shapes 1 and 3, Angry on 2. Ignored while one plays.
    void MakeFace(FaceExpression face);
    /// Stops the expression; the angry face 1 s later.
    void GameoverExpression();
    /// The angry face at once (shapes 1 = 0, 2 = 100, 3 = 0).
    void Angry();
    /// Shows the before look.
    void SetBeforeImage();
    /// Disarms the blink, shows the normal colour and puts the tool away under the model.
    void LevelFail();
    /// Puts the tool away under the model and destroys the model.
    void Delete();
    /// Paints the marking mesh in its normal colour, keeping alpha.
    void HideCutArea();
    /// Shows the UI manager's rub hint; nothing without a UI manager.
    void ShowRubTut();
    /// The tool.
    snip::Handle<Tool> GetCurrentTool() const { return tool; }

  private:
    snip::Routine IeEyes();
    snip::Routine IeAreaBlink();
    snip::Routine IeFace(int32_t shape);
    /// Writes `weight` to shape `shape` of the face and `shape` - 1 of each beard present.
    void WriteFace(int32_t shape, float weight);
    void PutToolAway();

    snip::RoutineId areaRoutine = 0;
    snip::RoutineId faceRoutine = 0;
};

}  // namespace snipwell
