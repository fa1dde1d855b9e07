#include "content/clients/client_templates.h"

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "content/clients/client_build.h"
#include "content/clients/client_look_parts.h"
#include "content/clients/client_views.h"
#include "content/clients/look_behind.h"
#include "content/clients/kid_female_template.h"
#include "content/content_reader.h"
#include "content/meshes/body.h"
#include "content/meshes/hair.h"
#include "content/meshes/head.h"
#include "content/meshes/mesh_builder.h"
#include "content/scenes/scene_kit.h"
#include "content/tools/tool_templates.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/client.h"
#include "game/task_cam_pos.h"
#include "grooming/render_cam_pos.h"

namespace snipwell::content {
namespace {

const std::vector<std::string> kTaskNames = {"HairCut", "BeardCut", "HairColor", "BeardColor",
                                             "Shampoo", "Wax",      "Pimple",    "Spa"};
const std::vector<std::string> kAreaNames = {"Head", "Face", "Brows", "Chest", "Back"};

template <typename E>
E Pick(const ContentNode& n, const std::vector<std::string>& names) {
    std::string v = n.OneOf(names);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == v) return static_cast<E>(i);
    return static_cast<E>(0);
}

bool IsHairTask(TaskType t) { return t == TaskType::HairCut || t == TaskType::HairColor || t == TaskType::Shampoo; }
bool IsBeardTask(TaskType t) { return t == TaskType::BeardCut || t == TaskType::BeardColor; }
bool IsSkinTask(TaskType t) { return t == TaskType::Wax || t == TaskType::Pimple || t == TaskType::Spa; }

/// Where a task works when the designer names no place: hair on the head, beards on the face,
/// brows and face for seated clients, the back for standing ones.
WorkArea UsualArea(TaskType t, CutType cut) {
    if (IsHairTask(t)) return WorkArea::Head;
    if (IsBeardTask(t)) return WorkArea::Face;
    if (cut == CutType::Body) return WorkArea::Back;
    return t == TaskType::Wax ? WorkArea::Brows : WorkArea::Face;
}

/// The places a task may name on a client of `cut`.
std::vector<WorkArea> AllowedAreas(TaskType t, CutType cut) {
    if (IsHairTask(t)) return {WorkArea::Head};
    if (IsBeardTask(t)) return {WorkArea::Face};
    if (cut == CutType::Body) return {WorkArea::Chest, WorkArea::Back};
    if (t == TaskType::Wax) return {WorkArea::Brows, WorkArea::Face};
    return {WorkArea::Face};
}

std::string Num(float v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

float FloatIn(const ContentNode& n, float lo, float hi) {
    float v = n.Float();
    if (v < lo || v > hi) n.Fail("expected a number in " + Num(lo) + ".." + Num(hi));
    return v;
}

float FloatIn(const ContentNode& n, const std::string& key, float fallback, float lo, float hi) {
    return n.Has(key) ? FloatIn(n[key], lo, hi) : fallback;
}

/// The camera a move keeps when the designer names none: the chair camera. Body work turns the
/// client at the chair, while a move turns the pivot, which faces the client at 180.
TaskCamera ChairTaskCamera(const ClientSpec& s) {
    return {s.cut == CutType::Body ? 180.0f : s.camera.yaw, s.camera.y, s.camera.fov, s.camera.neck};
}

TaskSpec ReadTask(const ContentNode& n, const ClientSpec& s) {
    TaskSpec t;
    if (n.Raw().is_string()) {
        t.type = Pick<TaskType>(n, kTaskNames);
    } else {
        n.OnlyKeys({"type", "rotate", "autoRotate", "noFaceExpression", "area", "count", "camera"});
        t.type = Pick<TaskType>(n["type"], kTaskNames);
    }
    // Hair all round the head is reached by turning the client; faces and patches are not.
    t.rotate = IsHairTask(t.type) && s.cut == CutType::Face;
    t.area = UsualArea(t.type, s.cut);
    if (n.Raw().is_string()) return t;

    t.rotate = n.Bool("rotate", t.rotate);
    t.autoRotate = n.Bool("autoRotate", false);
    t.noFaceExpression = n.Bool("noFaceExpression", false);
    if (n.Has("area")) {
        WorkArea a = Pick<WorkArea>(n["area"], kAreaNames);
        std::vector<WorkArea> allowed = AllowedAreas(t.type, s.cut);
        if (std::find(allowed.begin(), allowed.end(), a) == allowed.end())
            n["area"].Fail("this task cannot work on the " + kAreaNames[static_cast<size_t>(a)] + " of a " +
                           (s.cut == CutType::Body ? "body" : "face") + " client");
        t.area = a;
    }
    if (n.Has("count")) {
        if (t.type != TaskType::Pimple) n["count"].Fail("only a pimple task has a count");
        t.count = n["count"].IntIn(1, 6);
    }
    if (n.Has("camera")) {
        ContentNode c = n["camera"];
        c.OnlyKeys({"angle", "y", "fov", "neck"});
        TaskCamera cam = ChairTaskCamera(s);
        cam.angle = FloatIn(c, "angle", cam.angle, -360, 360);
        cam.y = FloatIn(c, "y", cam.y, -2, 2);
        cam.fov = FloatIn(c, "fov", cam.fov, 10, 100);
        cam.neck = FloatIn(c, "neck", cam.neck, -45, 45);
        t.camera = cam;
    }
    return t;
}

ChairCamera UsualCamera(const ClientSpec& s) {
    ChairCamera c;
    const bool kid = s.gender == Gender::Kid;
    // The camera's offset from the rig at the chair, and its view, framing the head (or the back
    // and chest: a special body client's camera is not tilted down, so it sits lower).
    if (s.cut == CutType::Body) {
        c.y = s.special ? -0.3f : -0.05f;
        c.fov = 45.0f;
    } else if (kid) {
        // Level with a kid's head (it sits higher, on its own seat).
        c.y = -0.06f;
        c.fov = 64.0f;
    } else {
        c.y = -0.16f;
        c.fov = 56.0f;
    }
    return c;
}

ClientSpec ReadSpec(const ContentNode& n) {
    n.OnlyKeys({"name", "gender", "cut", "skin", "special", "surprise", "hair", "beard", "outfit", "request", "paint",
                "tasks", "companion", "camera", "bodyHair", "holdCutCount", "cuttingRatio", "nextAt", "autoCompleteAt"});
    ClientSpec s;
    s.name = n["name"].String();
    if (s.name.empty()) n["name"].Fail("a client needs a name");
    s.gender = Pick<Gender>(n["gender"], {"Boy", "Girl", "Kid"});
    s.cut = n["cut"].OneOf({"Face", "Body"}) == "Face" ? CutType::Face : CutType::Body;
    s.skin = n.Has("skin") ? n["skin"].IntIn(0, 5) : 1;
    s.special = n.Bool("special", false);
    s.surprise = n.Bool("surprise", false);
    if (n.Has("hair")) {
        ContentNode h = n["hair"];
        h.OnlyKeys({"style", "colour", "vertices"});
        s.hair.present = true;
        s.hair.style = Pick<HairStyle>(h["style"], {"Short", "Long", "Bun", "Ponytail", "Kid"});
        s.hair.colour = h["colour"].IntIn(0, 5);
        s.hair.vertices = h["vertices"].IntIn(100, 60000);
    }
    if (n.Has("beard")) {
        ContentNode b = n["beard"];
        b.OnlyKeys({"style", "vertices"});
        s.beard.present = true;
        s.beard.style = Pick<BeardStyle>(b["style"], {"Full", "Goatee", "Moustache"});
        s.beard.vertices = b["vertices"].IntIn(100, 60000);
        if (s.gender != Gender::Boy) n["beard"].Fail("only men wear beards here");
    }
    // Body clients walk in dressed too; the towel goes on at the chair.
    s.outfit = n.Has("outfit") ? n["outfit"].OneOf({"TShirt", "Shirt", "Suit", "SuitWithTie"}) : "TShirt";
    if (s.cut == CutType::Body && s.gender != Gender::Boy)
        n["gender"].Fail("body clients are men: the towel covers the waist only");
    s.request = n["request"].String();
    if (s.request.empty()) n["request"].Fail("a client says what it wants");
    s.paint = n.Colour("paint", snip::Color{0.8f, 0.1f, 0.2f, 1});
    s.bodyHair = n.Bool("bodyHair", s.cut == CutType::Body);
    if (s.bodyHair && s.cut != CutType::Body) n["bodyHair"].Fail("only body clients show body hair");

    s.camera = UsualCamera(s);
    bool yawGiven = false, yGiven = false, fovGiven = false;
    if (n.Has("camera")) {
        ContentNode c = n["camera"];
        c.OnlyKeys({"x", "y", "yaw", "fov", "neck"});
        s.camera.x = FloatIn(c, "x", s.camera.x, -2, 2);
        s.camera.y = FloatIn(c, "y", s.camera.y, -2, 2);
        s.camera.yaw = FloatIn(c, "yaw", s.camera.yaw, -360, 360);
        yawGiven = c.Has("yaw");
        yGiven = c.Has("y");
        fovGiven = c.Has("fov");
        s.camera.fov = FloatIn(c, "fov", s.camera.fov, 10, 100);
        s.camera.neck = FloatIn(c, "neck", s.camera.neck, -45, 45);
    }
    s.holdCutCount = n.Has("holdCutCount") ? n["holdCutCount"].IntIn(0, 20) : s.holdCutCount;
    s.cuttingRatio = FloatIn(n, "cuttingRatio", s.cuttingRatio, 0.01f, 1);
    s.nextAt = FloatIn(n, "nextAt", s.nextAt, 0.05f, 1);
    s.autoCompleteAt = FloatIn(n, "autoCompleteAt", s.autoCompleteAt, 0.05f, 1);
    if (s.autoCompleteAt < s.nextAt) n["autoCompleteAt"].Fail("a task completes itself only after its Next button shows");

    if (n.Has("companion")) {
        ContentNode c = n["companion"];
        if (s.gender != Gender::Kid) c.Fail("only kids bring a companion");
        c.OnlyKeys({"skin", "hair", "top"});
        s.companion.skin = c.Has("skin") ? c["skin"].IntIn(0, 5) : s.companion.skin;
        s.companion.hairColour = c.Has("hair") ? c["hair"].IntIn(0, 5) : s.companion.hairColour;
        s.companion.top = c.Colour("top", s.companion.top);
    }

    ContentNode tasks = n["tasks"];
    std::vector<ContentNode> items = tasks.Elements();
    if (items.empty()) tasks.Fail("a client needs at least one task");
    for (const ContentNode& t : items) {
        TaskSpec ts = ReadTask(t, s);
        const ContentNode at = t.Raw().is_string() ? t : t["type"];
        if (IsHairTask(ts.type) && !s.hair.present) at.Fail("a hair task needs a client with hair");
        if (IsBeardTask(ts.type) && !s.beard.present) at.Fail("a beard task needs a client with a beard");
        if (s.cut == CutType::Body && !IsSkinTask(ts.type)) at.Fail("body clients get only wax, pimple and spa work");
        if (ts.camera && s.taskSpecs.empty()) t["camera"].Fail("the first task uses the client's chair camera");
        // A body client shows the camera the side its first task works on.
        if (s.taskSpecs.empty() && s.cut == CutType::Body && !yawGiven) s.camera.yaw = ts.area == WorkArea::Chest ? 0.0f : 180.0f;
        s.tasks.push_back(ts.type);
        s.taskSpecs.push_back(ts);
    }
    // Hair hanging down the back is cut and coloured too: the chair's view takes in the head and
    // the hair below it, to its ends while the tool zooms in.
    const bool hangs =
        s.hair.present && (s.hair.style == HairStyle::Long || s.hair.style == HairStyle::Ponytail);
    const bool hairWork = std::any_of(s.tasks.begin(), s.tasks.end(), [](TaskType t) {
        return t == TaskType::HairCut || t == TaskType::HairColor;
    });
    if (s.cut == CutType::Face && hangs && hairWork) {
        if (!yGiven) s.camera.y = -0.28f;
        if (!fovGiven) s.camera.fov = 64.0f;
    }
    if (s.surprise) {
        // The free styling cuts and colours one head of hair with the trimmer and the spray.
        if (!s.hair.present) n["surprise"].Fail("a surprise level needs a client with hair");
        if (s.tasks.size() != 1 || s.tasks[0] != TaskType::HairCut)
            tasks.Fail("a surprise level has exactly one task, the HairCut that is free-styled");
    }
    return s;
}

// The position is relative to the parent. The renderer is returned, not the object, because
// callers store it in the Client or switch it off.
snip::SkinnedMeshRenderer* Skinned(snip::World& w, snip::Transform* parent, const std::string& name,
                                  std::shared_ptr<snip::Mesh> mesh, std::shared_ptr<snip::Material> material,
                                  snip::Vector3 at) {
    snip::GameObject* g = w.CreateGameObject(name, parent);
    g->layer = kClientLayer;
    g->transform()->SetLocalPosition(at);
    auto* r = g->AddComponent<snip::SkinnedMeshRenderer>();
    r->SetSharedMesh(std::move(mesh));
    r->SetSharedMaterial(std::move(material));
    return r;
}

// MakeProp creates the object, so the client layer can be set only afterwards.
snip::GameObject* Plain(snip::World& w, snip::Transform* parent, const std::string& name, std::shared_ptr<snip::Mesh> mesh,
                        std::shared_ptr<snip::Material> material, snip::Vector3 at) {
    snip::GameObject* g = MakeProp(w, parent, name, std::move(mesh), at, {}, std::move(material));
    g->layer = kClientLayer;
    return g;
}

snip::Animator* Animated(snip::GameObject* g) { return g->AddComponent<snip::Animator>(); }

/// Clothes colours by outfit: top (T-shirt, shirt or jacket), trousers, the shirt under a jacket
/// and the tie.
struct OutfitColours {
    snip::Color top, jeans, shirt, tie;
};

// How far a kid sits back from the spot it is walked to (see BuildClient).
constexpr float kKidSitBack = 0.26f;

OutfitColours ColoursFor(const ClientSpec& s) {
    // A small palette walked by the client's name, so neighbouring levels do not dress alike.
    static const snip::Color tops[] = {{0.89f, 0.34f, 0.18f, 1}, {0.16f, 0.45f, 0.62f, 1}, {0.95f, 0.65f, 0.07f, 1},
                                       {0.40f, 0.61f, 0.74f, 1}, {0.66f, 0.78f, 0.53f, 1}, {0.82f, 0.48f, 0.61f, 1}};
    static const snip::Color suits[] = {{0.17f, 0.18f, 0.26f, 1}, {0.24f, 0.25f, 0.36f, 1}, {0.36f, 0.25f, 0.2f, 1},
                                        {0.12f, 0.31f, 0.37f, 1}};
    size_t h = std::hash<std::string>{}(s.name);
    OutfitColours c;
    bool suit = s.outfit == "Suit" || s.outfit == "SuitWithTie";
    c.top = suit ? suits[h % 4] : tops[h % 6];
    c.jeans = {0.22f, 0.28f, 0.45f, 1};
    c.shirt = {0.95f, 0.93f, 0.88f, 1};
    static const snip::Color ties[] = {{0.62f, 0.05f, 0.1f, 1}, {0.11f, 0.21f, 0.34f, 1}, {0.91f, 0.77f, 0.42f, 1}};
    c.tie = ties[h % 3];
    return c;
}

// The finger's ray and the tool's tip ray land on what the player sees of the client.
void Touchable(snip::Component* part) {
    if (part) part->gameObject()->AddComponent<snip::MeshCollider>();
}

/// The client's body and head: what every client has, whatever its tasks.
struct Figure {
    BodyOptions bo;
    BodyModel body;
    HeadOptions ho;
    HeadModel head;
    /// Where the head's base sits in the client, and inside the neck joint.
    snip::Vector3 headAt{0, 0, 0};
    snip::Vector3 inNeck{0, 0, 0};
    snip::GameObject* bodyObject = nullptr;
    snip::GameObject* neck = nullptr;
    snip::SkinnedMeshRenderer* face = nullptr;
};

Figure BuildFigure(snip::World& w, snip::Transform* t, const ClientSpec& s) {
    Figure f;
    const bool kid = s.gender == Gender::Kid;
    f.bo.pose = s.cut == CutType::Body ? BodyPose::Standing : BodyPose::Seated;
    f.bo.scale = kid ? 0.72f : 1.0f;
    f.bo.female = s.gender == Gender::Girl;
    f.bo.skin = SkinTone(s.skin);
    f.bo.shoes = s.cut == CutType::Face;
    f.body = BuildBody(f.bo);
    // A kid is walked to its own spot 0.26 m in front of where the camera rig turns at the chair
    // (the rig's pivot stands at z 1.14 for a kid, the spot at 1.4); it sits back on its seat so
    // that its head is where the rig turns about, and a turn of the rig goes round the head.
    const snip::Vector3 seat =
        kid ? snip::Vector3(0.0f, 0.0f, -kKidSitBack) : snip::Vector3(0.0f, 0.0f, 0.0f);
    f.bodyObject = Plain(w, t, "Body", f.body.mesh, SharedMaterial("Standard", snip::Color::White()), seat);

    f.ho.shape = kid ? HeadShape::Kid() : s.gender == Gender::Girl ? HeadShape::Woman() : HeadShape::Adult();
    f.ho.skin = SkinTone(s.skin);
    if (s.gender == Gender::Girl) f.ho.lips = {0.78f, 0.3f, 0.36f, 1};
    if (s.hair.present) {
        const snip::Color h = HairColour(s.hair.colour);
        f.ho.brows = {h.r * 0.8f, h.g * 0.8f, h.b * 0.8f, 1};
    }
    f.head = BuildHead(f.ho);
    f.headAt = f.body.rig.neckTop - f.head.rig.neckBase;
    f.neck = w.CreateGameObject("Neck", t);
    f.neck->transform()->SetLocalPosition(f.body.rig.neckTop + seat);
    f.inNeck = f.headAt - f.body.rig.neckTop;
    f.face = Skinned(w, f.neck->transform(), "Face", f.head.mesh, SharedMaterial("Standard", snip::Color::White()),
                     f.inNeck);
    Touchable(f.face);
    Touchable(f.bodyObject->transform());
    return f;
}

/// The client component: who it is, what it asks for, and where the cameras look at it.
Client* AddClient(snip::World& w, snip::GameObject* root, const ClientSpec& s, const Figure& f) {
    snip::Transform* t = root->transform();
    const bool kid = s.gender == Gender::Kid;
    auto* client = root->AddComponent<Client>();
    client->gender = s.gender;
    client->cutType = s.cut;
    client->IsSpecialClient = s.special;
    client->IsSurpriseMeLevel = s.surprise;
    if (s.surprise)
        client->SurpriseTools = {ToolTemplate(ToolType::Trimmer, TaskType::HairCut),
                                 ToolTemplate(ToolType::HairSpray, TaskType::HairColor)};
    if (kid) client->kidFemale = KidFemaleTemplate(s.companion);
    client->anim = Animated(f.bodyObject);
    client->faceSkin = f.face;
    client->Neck = f.neck->transform();
    client->LookMeTras = f.face->transform();
    if (s.cut == CutType::Face) {
        snip::GameObject* aim = w.CreateGameObject("LookMe", t);
        aim->layer = kClientLayer;
        auto* behind = root->AddComponent<LookBehind>();
        behind->head = f.face->transform();
        behind->aim = aim->transform();
        client->LookMeTras = aim->transform();
    }
    if (s.cut == CutType::Body) {
        // A body client's work is on the chest or the back: the tools aim at the middle of the
        // torso, so that their tip rays go into the skin under the finger rather than up to the face.
        constexpr float kWorkHeight = 0.67f;
        const snip::Vector3 front = f.body.rig.Torso(0.0f, kWorkHeight);
        const snip::Vector3 back = f.body.rig.Torso(snip::math::kPi, kWorkHeight);
        snip::GameObject* aim = w.CreateGameObject("LookMe", t);
        aim->layer = kClientLayer;
        aim->transform()->SetLocalPosition((front + back) * 0.5f);
        client->LookMeTras = aim->transform();
    }
    client->TaskDetails = s.request;
    client->PaintColor = s.paint;
    client->HoldCutCount = s.holdCutCount;
    client->CuttingRatio = s.cuttingRatio;
    client->NextBtnProgress = s.nextAt;
    client->AutoCompletePer = s.autoCompleteAt;
    // A hint colour no hair has, so the pulse never reads as a dye.
    client->HightLightColor = {0.45f, 0.95f, 1.0f, 1};
    client->StartColor = snip::Color::White();
    client->CamXPos = s.camera.x;
    client->CamYPos = s.camera.y;
    client->CamYEular = s.camera.yaw;
    client->CamFOV = s.camera.fov;
    client->NeckAngle = s.camera.neck;
    if (s.cut == CutType::Face) {
        // The three pictures (the target style, as it came in, and now) frame the seated head
        // alike. An adult sits at the chair's foot; a kid is lifted onto its own spot.
        constexpr float kKidSeatLift = 0.45f;
        auto* pictures = root->AddComponent<RenderCamPos>();
        pictures->oSize = kid ? 0.15f : 0.18f;
        pictures->yPos = f.headAt.y + (kid ? kKidSeatLift : 0.0f) + 0.01f - kPictureRigHeight;
    }
    return client;
}

/// The hair on the head (with its target style for chair clients) and the beard.
void AddHeadHair(snip::World& w, ClientBuild& build, const Figure& f, Client* client) {
    const ClientSpec& s = build.plan;
    snip::Transform* neck = f.neck->transform();
    if (s.hair.present) {
        HairOptions hair;
        hair.style = s.hair.style;
        hair.vertexCount = s.hair.vertices;
        hair.head = f.ho.shape;
        hair.color = HairColour(s.hair.colour);
        build.hair = Skinned(w, neck, "Hair", BuildHairCap(hair), SharedMaterial("Hair", snip::Color::White()), f.inNeck);
        Touchable(build.hair);
        // Body clients keep their hair as it is; only chair clients have a target style.
        if (s.cut == CutType::Face) {
            auto* after = Skinned(w, neck, "AfterHair", BuildAfterHair(hair), SharedMaterial("Hair", snip::Color::White()),
                                  f.inNeck);
            // Styles on the same grid have the same uv and triangles: one list of each serves both.
            after->sharedMesh()->ShareUVsOf(*build.hair->sharedMesh());
            after->sharedMesh()->ShareTrianglesOf(*build.hair->sharedMesh());
            after->SetEnabled(false);
            build.afterHair = after;
        }
    }
    if (s.beard.present) {
        BeardOptions beard;
        beard.style = s.beard.style;
        beard.vertexCount = s.beard.vertices;
        beard.head = f.ho.shape;
        beard.color = HairColour(s.hair.present ? s.hair.colour : 1);
        client->BeardSM = Skinned(w, neck, "Beard", BuildBeard(beard), SharedMaterial("Hair", snip::Color::White()), f.inNeck);
        Touchable(client->BeardSM.Get());
        build.beard = client->BeardSM.Get();
    }
}

/// A body client's towel, and the chest and back hair it may have to wax away.
void AddTowelAndBodyHair(snip::World& w, snip::Transform* t, const ClientSpec& s, const BodyOptions& bo, Client* client) {
    client->towel = Skinned(w, t, "Towel", BuildTowel(bo), SharedMaterial("Standard", {0.96f, 0.96f, 0.94f, 1}), {0, 0, 0});
    Touchable(client->towel.Get());
    if (!s.bodyHair) return;
    // Body hair is thin: seen from the camera it darkens the skin rather than covering it. Its
    // shader scatters short hairs over the sheet with the skin showing between them.
    const snip::Color hairTone = snip::Color::Lerp(HairColour(s.hair.present ? s.hair.colour : 1), bo.skin, 0.2f);
    client->Bodyhair1 = Skinned(w, t, "ChestHair", BuildBodyHair(BodyHairArea::Chest, 2500, bo, hairTone),
                                SharedMaterial("BodyHair", snip::Color::White()), {0, 0, 0});
    client->Bodyhair2 = Skinned(w, t, "BackHair", BuildBodyHair(BodyHairArea::Back, 2500, bo, hairTone),
                                SharedMaterial("BodyHair", snip::Color::White()), {0, 0, 0});
}

/// The outfit in the client's colours, and the barber's cape for chair clients.
void AddClothes(snip::World& w, snip::Transform* t, const ClientSpec& s, const BodyOptions& bo, Client* client) {
    OutfitKind kind = s.outfit == "Shirt"         ? OutfitKind::Shirt
                      : s.outfit == "Suit"        ? OutfitKind::Suit
                      : s.outfit == "SuitWithTie" ? OutfitKind::SuitWithTie
                                                  : OutfitKind::TShirt;
    const OutfitColours colours = ColoursFor(s);
    snip::GameObject* clothes = MakeEmpty(w, t, "Clothes");
    clothes->layer = kClientLayer;
    client->cloth = Animated(clothes);
    for (const OutfitPiece& piece : BuildOutfit(kind, bo)) {
        const bool jeans = piece.slot == "Jeans";
        const snip::Color c = jeans                                              ? colours.jeans
                              : piece.slot == "Tie"                               ? colours.tie
                              : piece.slot == "Shirt" && kind != OutfitKind::Shirt ? colours.shirt
                                                                                  : colours.top;
        // The jeans stay on at the chair; the rest comes off under the cape.
        snip::GameObject* g = Plain(w, jeans ? t : clothes->transform(), piece.slot, piece.mesh, SharedMaterial("Standard", c), {0, 0, 0});
        if (jeans) client->Jeans = Animated(g);
    }
    // The barber's cape is for the chair; body work needs the back and chest bare.
    if (s.cut == CutType::Face) {
        snip::GameObject* apron = Plain(w, t, "Apron", BuildApron(bo), SharedMaterial("Standard", {0.2f, 0.22f, 0.3f, 1}), {0, 0, 0});
        client->Apron = Animated(apron);
        apron->SetActive(false);
    }
}

/// Every task, dressed by its kind, and the cameras for the moves between them.
void AddTasks(ClientBuild& build) {
    const ClientSpec& s = build.plan;
    Client* client = build.client;
    for (size_t i = 0; i < s.tasks.size(); ++i) {
        const TaskSpec& ts = s.taskSpecs[i];
        snipwell::TaskDetails td;
        td.taskType = ts.type;
        td.IsNeedToRotate = ts.rotate;
        td.AutoRotate = ts.autoRotate;
        td.NoFaceExpression = ts.noFaceExpression;
        build.taskIndex = i;
        DressTask(build, i, td);
        client->Task.push_back(std::move(td));
    }
    // Cameras for the moves between tasks: a task without its own keeps the chair camera.
    bool moves = false;
    for (const TaskSpec& ts : s.taskSpecs) moves = moves || ts.camera.has_value();
    if (moves) {
        auto* cams = build.root->AddComponent<TaskCamPos>();
        for (size_t i = 1; i < s.taskSpecs.size(); ++i) {
            TaskCamera c = s.taskSpecs[i].camera.value_or(ChairTaskCamera(s));
            cams->Pos.push_back(AllPos{c.angle, c.y, c.fov, c.neck});
        }
    }
}

snip::GameObject* BuildClient(snip::World& w, snip::Transform* parent, const ClientSpec& s) {
    snip::GameObject* root = w.CreateGameObject(s.name, parent);
    root->layer = kClientLayer;
    snip::Transform* t = root->transform();
    const Figure f = BuildFigure(w, t, s);
    ClientBuild build(w, s);
    build.root = root;
    build.neck = f.neck->transform();
    build.headInNeck = f.inNeck;
    build.face = f.face;
    build.body = &f.bo;
    build.bodyModel = &f.body;
    build.head = &f.ho;
    build.headModel = &f.head;

    Client* client = AddClient(w, root, s, f);
    AddHeadHair(w, build, f, client);
    if (s.cut == CutType::Body) AddTowelAndBodyHair(w, t, s, f.bo, client);
    AddClothes(w, t, s, f.bo, client);
    build.client = client;
    AddTasks(build);
    AddClientLook(build);
    AddClientViews(build);
    return root;
}

}  // namespace

std::vector<snip::Prefab> ReadClientTemplates(const std::filesystem::path& file, const std::string& displayName) {
    ContentFile f = ContentFile::Load(file, displayName);
    return ReadClientTemplates(f);
}

std::vector<snip::Prefab> ReadClientTemplates(const ContentFile& f) {
    std::vector<snip::Prefab> out;
    for (ClientSpec& design : ReadClientSpecs(f))
        out.push_back(snip::Prefab{design.name, [design = std::move(design)](snip::World& w, snip::Transform* parent) {
                                       return BuildClient(w, parent, design);
                                   }});
    return out;
}

std::vector<ClientSpec> ReadClientSpecs(const ContentFile& f) {
    ContentNode root = f.Root();
    root.OnlyKeys({"clients"});
    std::vector<ClientSpec> out;
    std::set<std::string> names;
    for (const ContentNode& n : root["clients"].Elements()) {
        out.push_back(ReadSpec(n));
        if (!names.insert(out.back().name).second) n["name"].Fail("another client already has this name");
    }
    if (out.empty()) root["clients"].Fail("the game needs at least one client");
    return out;
}

}  // namespace snipwell::content
