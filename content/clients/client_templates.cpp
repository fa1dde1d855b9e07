#include "content/clients/client_templates.h"

#include <memory>
#include <set>

#include "content/clients/client_build.h"
#include "content/clients/client_look_parts.h"
#include "content/content_reader.h"
#include "content/meshes/body.h"
#include "content/meshes/hair.h"
#include "content/meshes/head.h"
#include "content/scenes/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/client.h"

namespace snipwell::content {
namespace {

TaskType TaskOf(const ContentNode& n) {
    static const std::vector<std::string> names = {"HairCut", "BeardCut", "HairColor", "BeardColor",
                                                   "Shampoo", "Wax",      "Pimple",    "Spa"};
    std::string v = n.OneOf(names);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == v) return static_cast<TaskType>(i);
    return TaskType::HairCut;
}

ClientSpec ReadSpec(const ContentNode& n) {
    n.OnlyKeys({"name", "gender", "cut", "skin", "special", "hair", "beard", "outfit", "request", "paint", "tasks"});
    ClientSpec s;
    s.name = n["name"].String();
    std::string g = n["gender"].OneOf({"Boy", "Girl", "Kid"});
    s.gender = g == "Boy" ? Gender::Boy : g == "Girl" ? Gender::Girl : Gender::Kid;
    s.cut = n["cut"].OneOf({"Face", "Body"}) == "Face" ? CutType::Face : CutType::Body;
    s.skin = n.Has("skin") ? n["skin"].IntIn(0, 5) : 1;
    s.special = n.Bool("special", false);
    if (n.Has("hair")) {
        ContentNode h = n["hair"];
        h.OnlyKeys({"style", "colour", "vertices"});
        static const std::vector<std::string> styles = {"Short", "Long", "Bun", "Ponytail", "Kid"};
        std::string st = h["style"].OneOf(styles);
        s.hair.present = true;
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i] == st) s.hair.style = static_cast<HairStyle>(i);
        s.hair.colour = h["colour"].IntIn(0, 5);
        s.hair.vertices = h["vertices"].IntIn(100, 60000);
    }
    if (n.Has("beard")) {
        ContentNode b = n["beard"];
        b.OnlyKeys({"style", "vertices"});
        std::string st = b["style"].OneOf({"Full", "Goatee", "Moustache"});
        s.beard.present = true;
        s.beard.style = st == "Full" ? BeardStyle::Full : st == "Goatee" ? BeardStyle::Goatee : BeardStyle::Moustache;
        s.beard.vertices = b["vertices"].IntIn(100, 60000);
    }
    s.outfit = n.Has("outfit") ? n["outfit"].OneOf({"TShirt", "Shirt", "Suit", "SuitWithTie", "Towel"}) : "TShirt";
    s.request = n["request"].String();
    s.paint = n.Colour("paint", snip::Color{0.8f, 0.1f, 0.2f, 1});
    for (const ContentNode& t : n["tasks"].Elements()) s.tasks.push_back(TaskOf(t));
    if (s.tasks.empty()) n["tasks"].Fail("a client needs at least one task");
    if (s.cut == CutType::Body && s.hair.present) n["hair"].Fail("body clients come in a towel, without hair to cut");
    return s;
}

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

snip::GameObject* Plain(snip::World& w, snip::Transform* parent, const std::string& name, std::shared_ptr<snip::Mesh> mesh,
                        std::shared_ptr<snip::Material> material, snip::Vector3 at) {
    snip::GameObject* g = MakeProp(w, parent, name, std::move(mesh), at, {}, std::move(material));
    g->layer = kClientLayer;
    return g;
}

snip::GameObject* BuildClient(snip::World& w, snip::Transform* parent, const ClientSpec& s) {
    snip::GameObject* root = w.CreateGameObject(s.name, parent);
    root->layer = kClientLayer;
    snip::Transform* t = root->transform();
    const bool kid = s.gender == Gender::Kid;
    BodyOptions bo;
    bo.pose = s.cut == CutType::Body ? BodyPose::Standing : BodyPose::Seated;
    bo.scale = kid ? 0.72f : 1.0f;
    bo.female = s.gender == Gender::Girl;
    bo.skin = SkinTone(s.skin);
    bo.shoes = s.cut == CutType::Face;
    BodyModel body = BuildBody(bo);
    Plain(w, t, "Body", body.mesh, SharedMaterial("Standard", snip::Color::White()), {0, 0, 0});

    HeadOptions ho;
    ho.shape = kid ? HeadShape::Kid() : s.gender == Gender::Girl ? HeadShape::Woman() : HeadShape::Adult();
    ho.skin = SkinTone(s.skin);
    HeadModel head = BuildHead(ho);
    snip::Vector3 headAt = body.rig.neckTop - head.rig.neckBase;
    snip::GameObject* neck = w.CreateGameObject("Neck", t);
    neck->transform()->SetLocalPosition(body.rig.neckTop);
    snip::Vector3 inNeck = headAt - body.rig.neckTop;
    auto* face = Skinned(w, neck->transform(), "Face", head.mesh, SharedMaterial("Standard", snip::Color::White()), inNeck);
    ClientBuild build(w, s);
    build.root = root;
    build.neck = neck->transform();
    build.headInNeck = inNeck;
    build.face = face;
    build.body = &bo;
    build.bodyModel = &body;
    build.head = &ho;
    build.headModel = &head;

    auto* client = root->AddComponent<Client>();
    client->gender = s.gender;
    client->cutType = s.cut;
    client->IsSpecialClient = s.special;
    client->faceSkin = face;
    client->Neck = neck->transform();
    client->LookMeTras = face->transform();
    client->TaskDetails = s.request;
    client->PaintColor = s.paint;
    client->HoldCutCount = 3;
    client->CuttingRatio = 0.9f;
    client->HightLightColor = {1.0f, 0.85f, 0.3f, 1};
    client->StartColor = snip::Color::White();
    // The camera's offset from the rig at the chair, and its view, framing the head (or the back).
    client->CamYPos = s.cut == CutType::Body ? -0.3f : (kid ? -0.35f : -0.2f);
    client->CamFOV = s.cut == CutType::Body ? 55.0f : 38.0f;

    if (s.hair.present) {
        HairOptions hair;
        hair.style = s.hair.style;
        hair.vertexCount = s.hair.vertices;
        hair.head = ho.shape;
        hair.color = HairColour(s.hair.colour);
        build.hair = Skinned(w, neck->transform(), "Hair", BuildHairCap(hair), SharedMaterial("Hair", snip::Color::White()), inNeck);
        auto* after = Skinned(w, neck->transform(), "AfterHair", BuildAfterHair(hair),
                              SharedMaterial("Hair", snip::Color::White()), inNeck);
        after->SetEnabled(false);
        build.afterHair = after;
    }
    if (s.beard.present) {
        BeardOptions beard;
        beard.style = s.beard.style;
        beard.vertexCount = s.beard.vertices;
        beard.head = ho.shape;
        beard.color = HairColour(s.hair.colour);
        client->BeardSM = Skinned(w, neck->transform(), "Beard", BuildBeard(beard), SharedMaterial("Hair", snip::Color::White()), inNeck);
        build.beard = client->BeardSM.Get();
    }
    if (s.outfit == "Towel") {
        client->towel = Skinned(w, t, "Towel", BuildTowel(bo), SharedMaterial("Standard", snip::Color::White()), {0, 0, 0});
    } else {
        OutfitKind kind = s.outfit == "Shirt" ? OutfitKind::Shirt
                          : s.outfit == "Suit" ? OutfitKind::Suit
                          : s.outfit == "SuitWithTie" ? OutfitKind::SuitWithTie
                                                      : OutfitKind::TShirt;
        const snip::Color pieceColour[] = {{0.89f, 0.34f, 0.18f, 1}, {0.25f, 0.30f, 0.50f, 1}, {0.95f, 0.93f, 0.88f, 1}};
        int k = 0;
        for (const OutfitPiece& piece : BuildOutfit(kind, bo))
            Plain(w, t, piece.slot, piece.mesh, SharedMaterial("Standard", pieceColour[k++ % 3]), {0, 0, 0});
    }
    snip::GameObject* apron = Plain(w, t, "Apron", BuildApron(bo), SharedMaterial("Standard", {0.2f, 0.22f, 0.3f, 1}), {0, 0, 0});
    apron->SetActive(false);

    build.client = client;
    for (size_t i = 0; i < s.tasks.size(); ++i) {
        snipwell::TaskDetails td;
        td.taskType = s.tasks[i];
        DressTask(build, i, td);
        client->Task.push_back(std::move(td));
    }
    AddClientLook(build);
    return root;
}

}  // namespace

std::vector<snip::Prefab> ReadClientTemplates(const std::filesystem::path& file, const std::string& displayName) {
    ContentFile f = ContentFile::Load(file, displayName);
    ContentNode root = f.Root();
    root.OnlyKeys({"clients"});
    std::vector<snip::Prefab> out;
    std::set<std::string> names;
    for (const ContentNode& n : root["clients"].Elements()) {
        ClientSpec design = ReadSpec(n);
        if (!names.insert(design.name).second) n["name"].Fail("another client already has this name");
        out.push_back(snip::Prefab{design.name, [design](snip::World& w, snip::Transform* parent) { return BuildClient(w, parent, design); }});
    }
    if (out.empty()) root["clients"].Fail("the game needs at least one client");
    return out;
}

}  // namespace snipwell::content
