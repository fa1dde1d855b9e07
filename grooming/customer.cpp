/*
 * Runs a client model on three separate routines: the eye blinks, the blinking work area and one
 * face expression at a time. SetCutPos goes through StartHightLight to Blink, which arms the area
 * blink by IsGameStart; from then on Update ends it on a press and starts it anew on a release,
 * with IsToolSelect as the signal to the running loop. MakeFace and GameoverExpression share
 * IsAnimRunning, which keeps a second expression from starting over the first.
 */
#include "grooming/customer.h"

#include <string>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/client_look.h"
#include "game/ui_manager.h"
#include "grooming/tool.h"

namespace snipwell {
namespace {

constexpr int kEyesShape = 0;
constexpr float kEyesClosedSeconds = 0.1f;
// Whole seconds between blinks, both ends possible.
constexpr int kShortestGap = 3;
constexpr int kLongestGap = 6;
constexpr float kBodyBelowDesk = 0.4f;
constexpr float kFaceStep = 0.01f;
constexpr float kFaceHold = 0.2f;
constexpr float kBlinkDelay = 1.0f;
constexpr float kAngryDelay = 1.0f;

/// Writes a weight when the renderer's mesh has the shape; a missing shape is skipped quietly
/// (beards carry fewer shapes than faces).
void SetWeight(const snip::Handle<snip::SkinnedMeshRenderer>& renderer, int shape, float weight) {
    snip::SkinnedMeshRenderer* r = renderer.Get();
    if (!r || !r->sharedMesh() || shape < 0 || shape >= r->sharedMesh()->blendShapeCount()) return;
    r->SetBlendShapeWeight(shape, weight);
}

}  // namespace

Customer::~Customer() = default;

void Customer::Awake() {
    // Taken on creation, so a later SetDeskPos cannot change the place and scale that SetCutPos
    // restores.
    CuttingPos = transform()->position();
    cuttingScale = transform()->localScale();
}

void Customer::Start() {
    snip::SetActive(BeforeMesh, false);
    snip::SetActive(AfterMesh, true);
    StartRoutine(IeEyes());
}

snip::Routine Customer::IeEyes() {
    while (CustomerFaceAnim) {
        // The 1 is added because the integer range leaves out its upper end: the wait is 3, 4, 5
        // or 6 seconds.
        co_await snip::Wait(static_cast<float>(snip::Random::Range(kShortestGap, kLongestGap + 1)));
        // The renderer may have gone during the wait, so the handle is tested again before the
        // eyes close.
        if (!CustomerFaceAnim) co_return;
        SetWeight(CustomerFaceAnim, kEyesShape, 100.0f);
        co_await snip::Wait(kEyesClosedSeconds);
        SetWeight(CustomerFaceAnim, kEyesShape, 0.0f);
    }
}

void Customer::SetDeskPos(const snip::Transform& deskPos) {
    snip::Vector3 at = deskPos.position();
    // A body model stands lower than a face model: a desk point at height 1.0 puts it at 0.6.
    if (bodyType != static_cast<int32_t>(BodyType::face)) at.y -= kBodyBelowDesk;
    transform()->SetPosition(at);
    transform()->SetLocalEulerAngles(deskPos.eulerAngles());
    transform()->SetLocalScale(deskPos.localScale());
}

void Customer::SetCutPos() {
    transform()->SetPosition(CuttingPos);
    transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    transform()->SetLocalScale(cuttingScale);
    snip::SetActive(Cloth, false);
    snip::SetActive(Apron, true);
    StartHightLight();
}

void Customer::StartHightLight() {
    Invoke(&Customer::Blink, kBlinkDelay);
}

void Customer::Blink() {
    IsGameStart = true;
    // One area blink at a time, as on the client.
    StopRoutine(areaRoutine);
    areaRoutine = StartRoutine(IeAreaBlink());
}

snip::Routine Customer::IeAreaBlink() {
    snip::Log::Info("Start blink");
    std::shared_ptr<snip::Mesh> area;
    // The skinned mesh wins when both are set. HideCutArea chooses in the same order, so the two
    // paint the same mesh. The shared pointer keeps that mesh alive across the waits below.
    if (snip::SkinnedMeshRenderer* s = ExtraSMesh.Get()) {
        area = s->sharedMesh();
    } else if (snip::MeshFilter* f = ExtraMesh.Get(); f && f->sharedMesh()) {
        area = f->mesh();
    }
    if (!area) co_return;
    // A press ends the loop without another highlight: whichever wait it interrupts, the next
    // paint, if there is one, is StartColor. With BlinkTime at 0.5 a full cycle takes 1 second.
    while (!IsToolSelect) {
        PaintKeepingAlpha(*area, HightLightColor);
        co_await snip::Wait(BlinkTime);
        PaintKeepingAlpha(*area, StartColor);
        co_await snip::Wait(BlinkTime);
    }
}

void Customer::Update() {
    if (!IsGameStart) return;
    if (snip::Input::GetMouseButtonDown(0)) {
        IsToolSelect = true;
        HideCutArea();
    } else if (snip::Input::GetMouseButtonUp(0)) {
        IsToolSelect = false;
        // After a quick tap the old loop may still sit in a wait and would see IsToolSelect false
        // again; stopping it keeps two loops from painting the same mesh.
        StopRoutine(areaRoutine);
        areaRoutine = StartRoutine(IeAreaBlink());
    }
}

void Customer::HideCutArea() {
    if (snip::SkinnedMeshRenderer* s = ExtraSMesh.Get()) {
        if (s->sharedMesh()) PaintKeepingAlpha(*s->sharedMesh(), StartColor);
    } else if (snip::MeshFilter* f = ExtraMesh.Get(); f && f->sharedMesh()) {
        PaintKeepingAlpha(*f->mesh(), StartColor);
    }
}

void Customer::MakeFace(FaceExpression face) {
    if (IsAnimRunning) return;
    int32_t shape = -1;
    switch (face) {
        case FaceExpression::Happy:
            shape = 1;
            break;
        case FaceExpression::Angry:
            // Shape 2 is the model's angry face (the one GameoverExpression shows); shape 1 would
            // make an angry client smile.
            shape = 2;
            break;
        case FaceExpression::Sad:
            shape = 3;
            break;
    }
    // A value outside the three cases leaves shape at -1 and starts nothing.
    if (shape < 0) return;
    faceRoutine = StartRoutine(IeFace(shape));
}

void Customer::WriteFace(int32_t shape, float weight) {
    SetWeight(CustomerFaceAnim, shape, weight);
    // Beards lack the eye shape, so their indices sit one lower: Happy is shape 1 on the face and
    // 0 on the beard.
    SetWeight(CustomerBeardAnimBefore, shape - 1, weight);
    SetWeight(CustomerBeardAnimAfter, shape - 1, weight);
}

// Rises from 1 to 100 in steps of 0.01 s, holds 0.2 s and falls back to 0. The waits add up to
// 2.19 s (1.0 + 0.2 + 0.99), and longer when frames are longer than a step.
snip::Routine Customer::IeFace(int32_t shape) {
    IsAnimRunning = true;
    for (int w = 1; w <= 100; ++w) {
        WriteFace(shape, static_cast<float>(w));
        co_await snip::Wait(kFaceStep);
    }
    co_await snip::Wait(kFaceHold);
    for (int w = 99; w >= 0; --w) {
        WriteFace(shape, static_cast<float>(w));
        // No wait follows the final 0, so the flag below is cleared in the same step that ends the
        // expression.
        if (w > 0) co_await snip::Wait(kFaceStep);
    }
    IsAnimRunning = false;
}

void Customer::GameoverExpression() {
    StopRoutine(faceRoutine);
    // The stopped expression would otherwise block every later one.
    IsAnimRunning = false;
    Invoke(&Customer::Angry, kAngryDelay);
}

void Customer::Angry() {
    if (!CustomerFaceAnim) return;
    // A stopped expression can leave its shape at a partial weight, so the other two go to 0 or
    // they would mix with the angry face.
    SetWeight(CustomerFaceAnim, 1, 0.0f);
    SetWeight(CustomerFaceAnim, 2, 100.0f);
    SetWeight(CustomerFaceAnim, 3, 0.0f);
}

void Customer::SetBeforeImage() {
    snip::SetActive(BeforeMesh, true);
    snip::SetActive(AfterMesh, false);
}

void Customer::PutToolAway() {
    if (Tool* t = tool.Get()) {
        t->transform()->SetParent(transform());
        t->gameObject()->SetActive(false);
    }
}

void Customer::LevelFail() {
    IsGameStart = false;
    // Ends a running area blink at its next check, while the cleared IsGameStart keeps Update from
    // starting another on the next release.
    IsToolSelect = true;
    HideCutArea();
    PutToolAway();
}

void Customer::Delete() {
    // Has to come before Destroy, as it hangs the tool under the model's transform.
    PutToolAway();
    gameObject()->world()->Destroy(gameObject());
}

void Customer::ShowRubTut() {
    if (UIManager* ui = UIManager::Instance.Get()) ui->ShowRubHandTut();
}

}  // namespace snipwell
