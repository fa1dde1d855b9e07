/*
 * Builds the meshes and object trees of the training figures and hands them out as prefabs. A
 * template's builder makes its mesh set on the first call and keeps it in a cache that later
 * instances share. The visible parts are listed in TraineeMotion with both of their meshes and get
 * an animator whose clips here hold just a name, a length and a loop flag. The movement itself
 * comes from TraineeMotion, which reads the body's animator, so the state names and the "task"
 * numbers set up here must agree with the ones it tests for.
 */
#include "content/training/trainee_figures.h"

#include <memory>
#include <string>

#include "content/meshes/body.h"
#include "content/meshes/hair.h"
#include "content/meshes/head.h"
#include "content/meshes/primitives.h"
#include "content/meshes/tools.h"
#include "content/scenes/scene_kit.h"
#include "content/training/trainee_motion.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "idle/training_barber.h"
#include "idle/traning_client.h"

namespace snipwell::content {
namespace {

using snip::Color;
using snip::Vector3;

// One row of the client table. `skin` and `hair` are indices handed to SkinTone and HairColour;
// `female` picks the head and body shape and also which undergarments get a mesh.
struct Look {
    const char* name;
    bool female;
    HairStyle style;
    int skin;
    int hair;
    Color top;
    Color legs;
    Color underwear;
};

// The order of the rows counts: TraineeClientTemplates gives each row a seed by its position, and
// the seed shapes the hair and the build. Add new looks at the end to leave the existing ones as
// they are.
const Look kLooks[] = {
    {"TraineeClient_Sam", false, HairStyle::Short, 1, 1, Rgb255(205, 70, 60), Rgb255(45, 70, 120),
     Rgb255(40, 50, 90)},
    {"TraineeClient_Mia", true, HairStyle::Bun, 0, 4, Rgb255(110, 170, 225), Rgb255(50, 50, 60),
     Rgb255(235, 150, 175)},
    {"TraineeClient_Leo", false, HairStyle::Short, 4, 0, Rgb255(80, 160, 100), Rgb255(130, 110, 80),
     Rgb255(70, 70, 75)},
    {"TraineeClient_Ava", true, HairStyle::Long, 2, 3, Rgb255(240, 190, 60), Rgb255(45, 70, 120),
     Rgb255(160, 120, 210)},
};

// Head and hair joined onto a body mesh at its neck.
std::shared_ptr<snip::Mesh> BodyWithHead(const BodyOptions& body, HairStyle style, int hairColour, int seed) {
    // The body comes first because its rig says where the neck ends up in the requested pose; the
    // same code then fits the head to a standing and to a seated body.
    const BodyModel model = BuildBody(body);
    MeshBuilder b;
    b.Append(*model.mesh);
    HeadOptions head;
    head.shape = body.female ? HeadShape::Woman() : HeadShape::Adult();
    head.skin = body.skin;
    head.brows = HairColour(hairColour);
    head.detail = 1;
    const HeadModel h = BuildHead(head);
    // Moves the head so that its neck base lands on the body's neck top: with a top at height 1.5
    // and a base at 0.1, everything rises by 1.4. The hair cap is shaped for this head, so it must
    // take the same placement or it would come off the skull.
    const snip::Matrix4x4 at = Place(model.rig.neckTop - h.rig.neckBase);
    b.Append(*h.mesh, at);
    HairOptions hair;
    hair.style = style;
    hair.head = head.shape;
    hair.vertexCount = 900;
    hair.color = HairColour(hairColour);
    hair.seed = seed;
    b.Append(*BuildHairCap(hair), at);
    return b.Build(body.pose == BodyPose::Seated ? "TraineeSeated" : "TraineeStanding");
}

// A band of the torso from `t0` to `t1` (0 hips .. 1 neck), just outside the skin.
std::shared_ptr<snip::Mesh> TorsoBand(const BodyOptions& body, float t0, float t1, const Color& colour,
                                      const char* name) {
    const BodyRig rig(body);
    // A taller band stands further off the skin: the bra (0.7 to 0.8) gets 0.009, the boxers
    // (-0.11 to 0.14) 0.0105 and the apron (-0.06 to 0.8) 0.0166.
    const float offset = 0.008f + 0.01f * (t1 - t0);
    MeshBuilder b;
    // `u` goes once round the torso and `v` climbs from `t0` to `t1`. The band is an open tube
    // with no caps. A `t0` below 0 starts it under the hips.
    AddParametricGrid(
        b, 24, 3,
        [&rig, t0, t1, offset](float u, float v) {
            const float angle = u * 2.0f * snip::math::kPi;
            const float t = t0 + (t1 - t0) * v;
            return SurfaceSample{rig.Torso(angle, t, offset), rig.TorsoNormal(angle, t)};
        },
        colour);
    return b.Build(name);
}

// One controller serves the animators of all client parts. It is made on the first call and handed
// out as const, so it must not hold anything that belongs to a single figure.
std::shared_ptr<const snip::AnimatorController> ClientController() {
    static const std::shared_ptr<const snip::AnimatorController> controller = [] {
        auto c = std::make_shared<snip::AnimatorController>();
        auto clip = [](const char* n, float length, bool loop) {
            auto a = std::make_shared<snip::AnimationClip>();
            a->name = n;
            a->length = length;
            a->loop = loop;
            return a;
        };
        // TraineeMotion::LateUpdate compares these names as text. A state renamed here alone would
        // fall into its last branch and show a plain standing figure.
        c->AddState("Idle", clip("Idle", 2.0f, true));
        c->AddState("Walk", clip("Walk", 0.62f, true));
        c->AddState("Sit", clip("Sit", 2.0f, true));
        c->AddState("Shampoo", clip("Shampoo", 2.0f, true));
        c->AddState("Massage", clip("Massage", 2.0f, true));
        c->AddState("Pedicure", clip("Pedicure", 2.0f, true));
        // The one clip that does not loop: it has to end for the exit transition below to bring
        // the client back to "Idle" after its second.
        c->AddState("Stand", clip("Stand", 1.0f, false));
        c->defaultState = "Idle";
        for (const char* trigger : {"walk", "sit", "shampoo", "massage", "pedicure", "stand"}) {
            std::string state = trigger;
            // Derives the state from the trigger by raising the first letter: "walk" gives 'w' -
            // 'a' + 'A' = 'W', hence "Walk". A new trigger must start with a lower-case ASCII
            // letter and otherwise spell its state exactly.
            state[0] = static_cast<char>(state[0] - 'a' + 'A');
            c->AddTriggerTransition(trigger, state);
        }
        c->AddExitTransition("Stand", "Idle");
        return c;
    }();
    return controller;
}

std::shared_ptr<const snip::AnimatorController> BarberController() {
    static const std::shared_ptr<const snip::AnimatorController> controller = [] {
        auto c = std::make_shared<snip::AnimatorController>();
        // The position in this array is the "task" value that selects the state: 0 is "Idle", 1
        // "Cut", 4 "Pedicure". The switch in TraineeMotion::LateUpdate uses the same numbers, so
        // reorder both together.
        const char* states[] = {"Idle", "Cut", "Shampoo", "Massage", "Pedicure"};
        for (const char* s : states) {
            auto a = std::make_shared<snip::AnimationClip>();
            a->name = s;
            a->length = 2.0f;
            a->loop = true;
            c->AddState(s, a);
        }
        c->defaultState = "Idle";
        // The bound must equal the length of `states`; a state added above is reached only once
        // this loop covers it.
        for (int k = 0; k < 5; ++k) c->AddIntTransition("task", k, states[k]);
        return c;
    }();
    return controller;
}

/// The two poses of one part.
struct PosedMesh {
    std::shared_ptr<snip::Mesh> standing;
    std::shared_ptr<snip::Mesh> seated;
};

// The undergarments have one mesh instead of two, since the massage pose lays down the standing
// body. Those that a look does not wear stay null: a man has just the boxers, a woman just the bra
// and the underwear.
struct ClientMeshes {
    PosedMesh body, top, jeans;
    std::shared_ptr<snip::Mesh> boxers, bra, underwear;
};

// `hand` is a point in the space of the "Pose" object, in metres before the root's scale.
struct BarberMeshes {
    PosedMesh body, shirt, jeans, apron;
    std::shared_ptr<snip::Mesh> scissors;
    Vector3 hand;
};

// Runs `build` once per pose. The options are taken by value, so the caller's own pose setting is
// unchanged afterwards.
template <typename F>
PosedMesh BothPoses(BodyOptions body, F build) {
    PosedMesh m;
    body.pose = BodyPose::Standing;
    m.standing = build(body);
    body.pose = BodyPose::Seated;
    m.seated = build(body);
    return m;
}

std::shared_ptr<ClientMeshes> MakeClientMeshes(const Look& look, int seed) {
    auto m = std::make_shared<ClientMeshes>();
    BodyOptions body;
    body.female = look.female;
    body.skin = SkinTone(look.skin);
    // Three builds come in turn: 0.25, 0.35 and 0.45. Seed 12 gives 12 % 3 = 0 and so 0.25, while
    // seeds 11 and 14 both leave 2 and give 0.45.
    body.build = 0.25f + 0.1f * static_cast<float>(seed % 3);
    m->body =
        BothPoses(body, [&](const BodyOptions& o) { return BodyWithHead(o, look.style, look.hair, seed); });
    m->top = BothPoses(body, [](const BodyOptions& o) { return BuildTShirt(o); });
    m->jeans = BothPoses(body, [](const BodyOptions& o) { return BuildJeans(o); });
    // BothPoses worked on a copy, so the pose still has to be chosen for the bands, which must fit
    // the standing body.
    body.pose = BodyPose::Standing;
    if (look.female) {
        m->bra = TorsoBand(body, 0.7f, 0.8f, look.underwear, "Bra");
        m->underwear = TorsoBand(body, -0.1f, 0.1f, look.underwear, "Underwear");
    } else {
        m->boxers = TorsoBand(body, -0.11f, 0.14f, look.underwear, "Boxers");
    }
    return m;
}

std::shared_ptr<BarberMeshes> MakeBarberMeshes() {
    auto m = std::make_shared<BarberMeshes>();
    BodyOptions body;
    body.skin = SkinTone(2);
    m->body = BothPoses(body, [](const BodyOptions& o) { return BodyWithHead(o, HairStyle::Short, 0, 77); });
    m->shirt = BothPoses(body, [](const BodyOptions& o) { return BuildShirt(o); });
    m->jeans = BothPoses(body, [](const BodyOptions& o) { return BuildJeans(o); });
    // A tunic over the shirt, from the hips to the chest.
    m->apron = BothPoses(
        body, [](const BodyOptions& o) { return TorsoBand(o, -0.06f, 0.8f, Color::White(), "Apron"); });
    m->scissors = BuildScissors(0).mesh;
    body.pose = BodyPose::Standing;
    // Starts from the last point of arm path 1 on the standing rig, then goes 0.1 down and 0.06
    // along z. Cutting is done with the standing mesh, so this is where the scissors belong.
    m->hand = BodyRig(body).ArmPath(1).back() + Vector3(0, -0.1f, 0.06f);
    return m;
}

// Shows the standing mesh at first and records both meshes in `motion.parts`, which is how
// UseSeated later finds the part. A part left out of that list would keep its standing mesh when
// the figure sits.
snip::GameObject* Part(snip::World& w, snip::Transform* parent, const std::string& name,
                       const PosedMesh& mesh, const Color& colour, TraineeMotion& motion,
                       bool animated = true) {
    snip::GameObject* g =
        MakeProp(w, parent, name, mesh.standing, {0, 0, 0}, {0, 0, 0}, SharedMaterial("Standard", colour));
    motion.parts.push_back({g->GetComponent<snip::MeshFilter>(), mesh.standing, mesh.seated});
    if (animated) g->AddComponent<snip::Animator>();
    return g;
}

// Needs a part made with `animated` true, because the Animator found here is used straight away.
snip::Animator* AnimatorOf(snip::GameObject* g, std::shared_ptr<const snip::AnimatorController> controller) {
    auto* a = g->GetComponent<snip::Animator>();
    a->runtimeAnimatorController = std::move(controller);
    return a;
}

snip::Prefab ClientTemplate(const Look& look, int seed) {
    // A pointer to a pointer: the outer one is captured by the builder, so copies of the prefab
    // share one slot; the inner one is null until the first figure is built.
    auto cache = std::make_shared<std::shared_ptr<ClientMeshes>>();
    snip::Prefab p;
    p.name = look.name;
    p.builder = [look, seed, cache](snip::World& w, snip::Transform* parent) -> snip::GameObject* {
        if (!*cache) *cache = MakeClientMeshes(look, seed);
        const ClientMeshes& m = **cache;
        snip::GameObject* root = w.CreateGameObject(look.name, parent);
        // Scaling the root keeps all that hangs under it in metres: a walking bob of 0.035 shows
        // as 0.175 world units.
        root->transform()->SetLocalScale({kTrainingScale, kTrainingScale, kTrainingScale});
        auto* client = root->AddComponent<TraningClient>();
        auto* motion = root->AddComponent<TraineeMotion>();
        motion->figure = TraineeMotion::Figure::Client;
        // TraineeMotion overwrites this object's position and rotation as it poses the figure.
        // Keeping it apart from the root leaves the figure's own place and heading alone.
        snip::GameObject* pose = w.CreateGameObject("Pose", root->transform());
        motion->pose = pose->transform();
        snip::Transform* at = pose->transform();
        const Color white = Color::White();
        client->anim = AnimatorOf(Part(w, at, "Body", m.body, white, *motion), ClientController());
        client->Cloth = AnimatorOf(Part(w, at, "Cloth", m.top, look.top, *motion), ClientController());
        client->Jeans = AnimatorOf(Part(w, at, "Jeans", m.jeans, look.legs, *motion), ClientController());
        // Only the body's animator is read for the pose. The clothes' animators share its
        // controller but each runs its own state.
        motion->source = client->anim;
        // Gives null for a mesh the look does not have, so the client's matching field is null
        // too: Sam gets Boxers but neither Bra nor Underwear. These objects start inactive and are
        // not entered in `motion->parts`, as they have no seated mesh to change to.
        auto hidden = [&](const char* name, const std::shared_ptr<snip::Mesh>& mesh) -> snip::GameObject* {
            if (!mesh) return nullptr;
            snip::GameObject* g = MakeProp(w, at, name, mesh, {0, 0, 0});
            g->SetActive(false);
            return g;
        };
        client->Boxers = hidden("Boxers", m.boxers);
        client->Bra = hidden("Bra", m.bra);
        client->Underwear = hidden("Underwear", m.underwear);
        return root;
    };
    return p;
}

}  // namespace

std::vector<snip::Prefab> TraineeClientTemplates() {
    std::vector<snip::Prefab> out;
    // Seeds count up along the table: Sam gets 11, Mia 12, Leo 13 and Ava 14.
    int seed = 11;
    for (const Look& look : kLooks) out.push_back(ClientTemplate(look, seed++));
    return out;
}

snip::Prefab TraineeBarberTemplate() {
    // Works as in ClientTemplate: barbers built from this prefab share one mesh set, while a
    // second call of this function starts a new one.
    auto cache = std::make_shared<std::shared_ptr<BarberMeshes>>();
    snip::Prefab p;
    p.name = "TraineeBarber";
    p.builder = [cache](snip::World& w, snip::Transform* parent) -> snip::GameObject* {
        if (!*cache) *cache = MakeBarberMeshes();
        const BarberMeshes& m = **cache;
        snip::GameObject* root = w.CreateGameObject("TraineeBarber", parent);
        root->transform()->SetLocalScale({kTrainingScale, kTrainingScale, kTrainingScale});
        auto* barber = root->AddComponent<TrainingBarber>();
        auto* motion = root->AddComponent<TraineeMotion>();
        motion->figure = TraineeMotion::Figure::Barber;
        snip::GameObject* pose = w.CreateGameObject("Pose", root->transform());
        motion->pose = pose->transform();
        snip::Transform* at = pose->transform();
        barber->body = AnimatorOf(Part(w, at, "Body", m.body, Color::White(), *motion), BarberController());
        barber->shirt = AnimatorOf(Part(w, at, "Shirt", m.shirt, Color(0.96f, 0.96f, 0.96f, 1.0f), *motion),
                                   BarberController());
        barber->jeans = AnimatorOf(Part(w, at, "Jeans", m.jeans, Color(0.16f, 0.16f, 0.2f, 1.0f), *motion),
                                   BarberController());
        barber->apron = AnimatorOf(Part(w, at, "Apron", m.apron, Color(0.2f, 0.55f, 0.6f, 1.0f), *motion),
                                   BarberController());
        motion->source = barber->body;
        // The tilt and the enlargement sit on this holder because TraineeMotion overwrites the
        // rotation of the scissors themselves. With the root's scale the scissors come out at 5 *
        // 1.6 = 8 world units per model unit.
        snip::GameObject* hand = MakeEmpty(w, at, "Hand", m.hand, {-70, 0, 0});
        hand->transform()->SetLocalScale({1.6f, 1.6f, 1.6f});
        snip::GameObject* scissors = MakeProp(w, hand->transform(), "Scissor", m.scissors, {0, 0, 0});
        // Starts hidden. The motion holds the transform by handle and sets its angle even while
        // the object is inactive.
        scissors->SetActive(false);
        barber->Scissor = scissors;
        motion->scissor = scissors->transform();
        return root;
    };
    return p;
}

}  // namespace snipwell::content
