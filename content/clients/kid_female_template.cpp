/*
 * Builds a prefab whose function assembles a woman under one root: body first, then head, hair and
 * outfit. Body and outfit are built from the same BodyOptions, and head and hair share one head
 * shape, so a change to either reaches both meshes. The KidFemale component goes on the root once
 * the body exists, and its animators are added to the body and clothing objects as those become
 * available.
 */
#include "content/clients/kid_female_template.h"

#include "content/meshes/body.h"
#include "content/meshes/hair.h"
#include "content/meshes/head.h"
#include "content/scenes/scene_kit.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/kid_female.h"

namespace snipwell::content {

snip::Prefab KidFemaleTemplate(const CompanionSpec& look) {
    // `look` is captured by value because the function runs after this call has returned, when a
    // reference to the caller's spec could dangle.
    return {"KidFemale", [look](snip::World& w, snip::Transform* parent) {
                snip::GameObject* root = w.CreateGameObject("KidFemale", parent);
                snip::Transform* t = root->transform();
                BodyOptions bo;
                bo.pose = BodyPose::Standing;
                bo.female = true;
                bo.build = 0.35f;
                bo.skin = SkinTone(look.skin);
                bo.shoes = true;
                BodyModel body = BuildBody(bo);
                snip::GameObject* bodyObject =
                    MakeProp(w, t, "Female", body.mesh, {0, 0, 0}, {}, SharedMaterial("Standard", snip::Color::White()));

                HeadOptions ho;
                ho.shape = HeadShape::Woman();
                ho.skin = SkinTone(look.skin);
                ho.lips = {0.74f, 0.27f, 0.33f, 1};
                const snip::Color hairTone = HairColour(look.hairColour);
                // Brows take four fifths of each hair channel, so a red of 0.5 gives 0.4; alpha
                // stays at 1.
                ho.brows = {hairTone.r * 0.8f, hairTone.g * 0.8f, hairTone.b * 0.8f, 1};
                ho.detail = 1;  // seen from across the room only
                HeadModel head = BuildHead(ho);
                // Brings the head's neck base onto the body's neck top: with the top at y 1.4 and
                // the base at y -0.1, the head goes to y 1.5.
                const snip::Vector3 headAt = body.rig.neckTop - head.rig.neckBase;
                snip::GameObject* headObject = w.CreateGameObject("Head", t);
                headObject->transform()->SetLocalPosition(headAt);
                auto* face = headObject->AddComponent<snip::SkinnedMeshRenderer>();
                face->SetSharedMesh(head.mesh);
                face->SetSharedMaterial(SharedMaterial("Standard", snip::Color::White()));

                HairOptions hair;
                hair.style = HairStyle::Long;
                hair.vertexCount = 1200;
                hair.head = ho.shape;
                hair.color = hairTone;
                MakeProp(w, headObject->transform(), "Hair", BuildHairCap(hair), {0, 0, 0}, {},
                         SharedMaterial("Hair", snip::Color::White()));

                auto* kf = root->AddComponent<KidFemale>();
                kf->Female = bodyObject->AddComponent<snip::Animator>();
                snip::GameObject* top = nullptr;
                for (const OutfitPiece& piece : BuildOutfit(OutfitKind::TShirt, bo)) {
                    const bool jeans = piece.slot == "Jeans";
                    snip::GameObject* g = MakeProp(w, t, jeans ? "Jeans" : "Cloth", piece.mesh, {0, 0, 0}, {},
                                                   SharedMaterial("Standard", jeans ? snip::Color{0.2f, 0.26f, 0.42f, 1} : look.top));
                    // Any piece that isn't jeans replaces `top`, so with several the last one
                    // built gets the Cloth animator; with none, Cloth is not assigned here.
                    if (jeans)
                        kf->Jeans = g->AddComponent<snip::Animator>();
                    else
                        top = g;
                }
                if (top) kf->Cloth = top->AddComponent<snip::Animator>();
                return root;
            }};
}

}  // namespace snipwell::content
