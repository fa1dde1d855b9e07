// The shipped levels and the checks on the designer's client records.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/clients/client_templates.h"
#include "content/content_reader.h"
#include "content/content_root.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/scene/prefab.h"
#include "game/client.h"
#include "game/kid_female.h"
#include "game/pimple_cam_pos.h"
#include "game/task_cam_pos.h"
#include "tests/support/world_fixture.h"

namespace snipwell::content {
namespace {

ContentFile ShippedClients() { return ContentFile::Load(ContentRoot() / "data" / "clients.json", "content/data/clients.json"); }

class ClientTemplatesTest : public snip::test::WorldTest {
protected:
    /// Builds `prefab` under an inactive holder, so the client is inspected as its template made it.
    Client* Build(const snip::Prefab& prefab) {
        if (!holder) {
            holder = Make("Holder");
            holder->SetActive(false);
        }
        snip::GameObject* g = snip::Instantiate(*world, prefab, holder->transform());
        return g ? g->GetComponent<Client>() : nullptr;
    }
    snip::GameObject* holder = nullptr;
};

// Every shipped level builds a client whose tasks are the ones its record names, with the parts
// its kind needs: a companion for kids, two surprise tools on surprise levels, a towel and no cape
// for body work.
TEST_F(ClientTemplatesTest, EveryShippedLevelBuildsTheClientItNames) {
    ContentFile file = ShippedClients();
    std::vector<ClientSpec> plans = ReadClientSpecs(file);
    std::vector<snip::Prefab> prefabs = ReadClientTemplates(file);
    ASSERT_EQ(plans.size(), 47u);
    ASSERT_EQ(prefabs.size(), plans.size());
    for (size_t i = 0; i < plans.size(); ++i) {
        const ClientSpec& s = plans[i];
        SCOPED_TRACE("client " + std::to_string(i + 1) + " " + s.name);
        EXPECT_EQ(prefabs[i].name, s.name);
        Client* c = Build(prefabs[i]);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->Task.size(), s.tasks.size());
        for (size_t k = 0; k < s.tasks.size(); ++k) {
            EXPECT_EQ(c->Task[k].taskType, s.tasks[k]);
            EXPECT_TRUE(c->Task[k].Task.Get()) << "task " << k << " has no object of its own";
            EXPECT_EQ(c->Task[k].IsNeedToRotate, s.taskSpecs[k].rotate);
        }
        EXPECT_EQ(c->gender, s.gender);
        EXPECT_EQ(c->cutType, s.cut);
        EXPECT_EQ(c->IsSpecialClient, s.special);
        EXPECT_FALSE(c->TaskDetails.empty());
        EXPECT_TRUE(c->faceSkin.Get() && c->Neck.Get() && c->anim.Get());
        EXPECT_EQ(c->kidFemale.IsValid(), s.gender == Gender::Kid);
        EXPECT_EQ(c->IsSurpriseMeLevel, s.surprise);
        if (s.surprise) {
            ASSERT_EQ(c->SurpriseTools.size(), 2u);
            EXPECT_TRUE(c->SurpriseTools[0].IsValid() && c->SurpriseTools[1].IsValid());
        } else {
            EXPECT_TRUE(c->SurpriseTools.empty());
        }
        const bool body = s.cut == CutType::Body;
        EXPECT_EQ(c->towel.Get() != nullptr, body);
        EXPECT_EQ(c->Apron.Get() != nullptr, !body) << "the cape would cover the back and chest of body work";
        EXPECT_TRUE(c->cloth.Get()) << "every client walks in dressed";
        // Body work turns the client, not the camera: the view of every pimple after the first
        // keeps the pivot facing the client, whichever side is in work.
        if (const PimpleCamPos* pimples = c->gameObject()->GetComponent<PimpleCamPos>(); pimples && body) {
            for (const CamPos& p : pimples->camPos) EXPECT_FLOAT_EQ(p.CamAngle, 180.0f);
        }
    }
}

// Where the chair's camera looks from, as the shipped levels set it: a kid sits back on its seat
// so that its head is where the rig turns; long hair that is cut or dyed is framed down to its
// ends; a body client's later pimples keep the rig's turn of the chair (its own yaw shows the camera
// its chest or back).
TEST_F(ClientTemplatesTest, TheChairCameraFindsWhatEachShippedLevelWorksOn) {
    ContentFile file = ShippedClients();
    std::vector<ClientSpec> plans = ReadClientSpecs(file);
    std::vector<snip::Prefab> prefabs = ReadClientTemplates(file);
    std::map<std::string, size_t> at;
    for (size_t i = 0; i < plans.size(); ++i) at[plans[i].name] = i;

    Client* kid = Build(prefabs[at.at("Kid_Crop")]);
    ASSERT_NE(kid, nullptr);
    // The kid is walked to z 1.4 and the rig turns about z 1.14 at the chair: 0.26 back.
    EXPECT_NEAR(kid->Neck->localPosition().z, -0.26f, 0.02f);
    EXPECT_FLOAT_EQ(kid->CamYPos, -0.1f);

    EXPECT_FLOAT_EQ(plans[at.at("Gold_Bob")].camera.fov, 52.0f) << "long hair to cut";
    EXPECT_FLOAT_EQ(plans[at.at("Gold_Bob")].camera.y, -0.3f);
    EXPECT_FLOAT_EQ(plans[at.at("Girl_Shampoo")].camera.fov, 38.0f) << "a wash works on the head only";
    EXPECT_FLOAT_EQ(plans[at.at("Boy_Trim")].camera.fov, 38.0f);

    for (const char* name : {"Hairy_Chest", "Back_Spots", "Wax_And_Spots"}) {
        Client* c = Build(prefabs[at.at(name)]);
        ASSERT_NE(c, nullptr) << name;
        const PimpleCamPos* cams = c->gameObject()->GetComponent<PimpleCamPos>();
        ASSERT_NE(cams, nullptr) << name;
        EXPECT_FALSE(cams->camPos.empty()) << name << " has one pimple only";
        for (const CamPos& q : cams->camPos) EXPECT_FLOAT_EQ(q.CamAngle, 180.0f) << name;
    }
}

// The sequence covers the game: gentle single tasks first, then every task kind many times, in
// one-, two- and three-task levels; boys, girls, kids; face and body work; special and surprise
// levels spread through; hair in all three size ranges of the haircut's sweep.
TEST_F(ClientTemplatesTest, TheShippedSequenceCoversTheGame) {
    std::vector<ClientSpec> plans = ReadClientSpecs(ShippedClients());
    ASSERT_EQ(plans.size(), 47u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(plans[i].tasks.size(), 1u) << plans[i].name;
        EXPECT_FALSE(plans[i].surprise) << plans[i].name;
    }
    std::map<TaskType, int> perType;
    std::set<size_t> taskCounts;
    std::map<Gender, int> genders;
    std::set<int> hairRanges;
    std::vector<size_t> special, surprise;
    int body = 0;
    for (size_t i = 0; i < plans.size(); ++i) {
        const ClientSpec& s = plans[i];
        for (TaskType t : s.tasks) ++perType[t];
        taskCounts.insert(s.tasks.size());
        ++genders[s.gender];
        body += s.cut == CutType::Body;
        if (s.hair.present) hairRanges.insert(s.hair.vertices < 3000 ? 0 : s.hair.vertices < 6000 ? 1 : 2);
        if (s.special) special.push_back(i);
        if (s.surprise) surprise.push_back(i);
    }
    for (int t = 0; t <= static_cast<int>(TaskType::Spa); ++t)
        EXPECT_GE(perType[static_cast<TaskType>(t)], 5) << "task type " << t;
    EXPECT_EQ(taskCounts, (std::set<size_t>{1, 2, 3}));
    EXPECT_GE(genders[Gender::Boy], 10);
    EXPECT_GE(genders[Gender::Girl], 10);
    EXPECT_GE(genders[Gender::Kid], 5);
    EXPECT_GE(body, 5);
    EXPECT_EQ(hairRanges, (std::set<int>{0, 1, 2}));
    ASSERT_GE(special.size(), 4u);
    ASSERT_GE(surprise.size(), 3u);
    // Spread: one of each in every half of the sequence.
    EXPECT_LT(special.front(), 23u);
    EXPECT_GE(special.back(), 23u);
    EXPECT_LT(surprise.front(), 23u);
    EXPECT_GE(surprise.back(), 23u);
}

// A kid's companion is an adult woman figure whose three animators act together, and who starts
// walking on her first frame.
TEST_F(ClientTemplatesTest, AKidsCompanionWalksInWithItsThreeAnimators) {
    std::vector<snip::Prefab> prefabs = ReadClientTemplates(ShippedClients());
    Client* kid = Build(prefabs[3]);
    ASSERT_TRUE(kid && kid->gender == Gender::Kid);
    snip::GameObject* made = snip::Instantiate(*world, kid->kidFemale);
    ASSERT_NE(made, nullptr);
    KidFemale* kf = made->GetComponent<KidFemale>();
    ASSERT_NE(kf, nullptr);
    ASSERT_TRUE(kf->Female.Get() && kf->Cloth.Get() && kf->Jeans.Get());
    Tick();
    for (snip::Animator* a : {kf->Female.Get(), kf->Cloth.Get(), kf->Jeans.Get()})
        EXPECT_EQ(a->CallsOf(snip::AnimatorCall::Kind::SetTrigger, "walk").size(), 1u) << a->gameObject()->name;
}

const char* kOptions = R"({"clients": [
  {"name": "Options", "gender": "Boy", "cut": "Face", "hair": {"style": "Short", "colour": 1, "vertices": 2500},
   "beard": {"style": "Full", "vertices": 2500}, "request": "The lot.",
   "camera": {"x": 0.05, "y": -0.25, "fov": 40, "neck": 5}, "holdCutCount": 4, "cuttingRatio": 0.5,
   "nextAt": 0.7, "autoCompleteAt": 0.95,
   "tasks": ["HairCut",
             {"type": "BeardCut", "rotate": true, "noFaceExpression": true, "camera": {"y": -0.3, "fov": 32}},
             {"type": "Shampoo", "rotate": false, "autoRotate": true}]},
  {"name": "Chest", "gender": "Boy", "cut": "Body", "request": "Chest, please.",
   "tasks": [{"type": "Wax", "area": "Chest"}, "Pimple"]}
]})";

// The designer's options reach the client and its tasks: per-task switches, the chair camera, the
// camera of each move (a move without its own keeps the chair camera), the cut and the thresholds.
TEST_F(ClientTemplatesTest, DesignerOptionsReachTheClientAndItsTasks) {
    ContentFile file = ContentFile::Parse(kOptions, "options.json");
    std::vector<snip::Prefab> prefabs = ReadClientTemplates(file);
    Client* c = Build(prefabs[0]);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Task.size(), 3u);
    EXPECT_TRUE(c->Task[0].IsNeedToRotate) << "hair is turned by default";
    EXPECT_FALSE(c->Task[0].NoFaceExpression);
    EXPECT_TRUE(c->Task[1].IsNeedToRotate);
    EXPECT_TRUE(c->Task[1].NoFaceExpression);
    EXPECT_FALSE(c->Task[2].IsNeedToRotate);
    EXPECT_TRUE(c->Task[2].AutoRotate);
    EXPECT_FLOAT_EQ(c->CamXPos, 0.05f);
    EXPECT_FLOAT_EQ(c->CamYPos, -0.25f);
    EXPECT_FLOAT_EQ(c->CamYEular, 180.0f);
    EXPECT_FLOAT_EQ(c->CamFOV, 40.0f);
    EXPECT_FLOAT_EQ(c->NeckAngle, 5.0f);
    EXPECT_EQ(c->HoldCutCount, 4);
    EXPECT_FLOAT_EQ(c->CuttingRatio, 0.5f);
    EXPECT_FLOAT_EQ(c->NextBtnProgress, 0.7f);
    EXPECT_FLOAT_EQ(c->AutoCompletePer, 0.95f);
    TaskCamPos* cams = c->gameObject()->GetComponent<TaskCamPos>();
    ASSERT_NE(cams, nullptr);
    ASSERT_EQ(cams->Pos.size(), 2u) << "one entry per move between tasks";
    EXPECT_FLOAT_EQ(cams->Pos[0].CamYPos, -0.3f);
    EXPECT_FLOAT_EQ(cams->Pos[0].CamFOV, 32.0f);
    EXPECT_FLOAT_EQ(cams->Pos[0].NeckAngle, 5.0f) << "unnamed values keep the chair camera's";
    EXPECT_FLOAT_EQ(cams->Pos[1].CamYPos, -0.25f);
    EXPECT_FLOAT_EQ(cams->Pos[1].CamFOV, 40.0f);

    std::vector<ClientSpec> plans = ReadClientSpecs(file);
    EXPECT_EQ(plans[1].taskSpecs[0].area, WorkArea::Chest);
    EXPECT_EQ(plans[1].taskSpecs[1].area, WorkArea::Back) << "the usual place of body work";
    EXPECT_FLOAT_EQ(plans[1].camera.yaw, 0.0f) << "a chest client faces the camera";
    Client* chest = Build(prefabs[1]);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->gameObject()->GetComponent<TaskCamPos>(), nullptr) << "no move has a camera of its own";
    EXPECT_TRUE(chest->Bodyhair1.Get() && chest->Bodyhair2.Get());
}

/// Reading `text` fails with a message that starts with `message`.
void ExpectRefused(const std::string& text, const std::string& message) {
    try {
        ReadClientTemplates(ContentFile::Parse(text, "c.json"));
        ADD_FAILURE() << "no error for: " << text;
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what() << "\nexpected: " << message;
    }
}

// Bad records stop the start with the file and the exact field named.
TEST(ClientRecordsTest, BadDataNamesTheField) {
    const std::string base =
        R"({"name": "A", "gender": "Boy", "cut": "Face", "hair": {"style": "Short", "colour": 1, "vertices": 2500}, "request": "Trim.", )";
    struct Case {
        std::string client;  // the record after base's opening fields (the whole text for the file cases)
        std::string message;
    };
    const Case cases[] = {
        {R"("tasks": ["Shampooo"]})", "c.json: clients[0].tasks[0]: unknown value \"Shampooo\""},
        {R"("tasks": []})", "c.json: clients[0].tasks: a client needs at least one task"},
        {R"("tasks": ["BeardCut"]})", "c.json: clients[0].tasks[0]: a beard task needs a client with a beard"},
        {R"("tasks": [{"type": "HairCut", "colour": 1}]})", "c.json: clients[0].tasks[0].colour: unknown field"},
        {R"("tasks": [{"type": "Pimple", "area": "Back"}]})",
         "c.json: clients[0].tasks[0].area: this task cannot work on the Back of a face client"},
        {R"("tasks": [{"type": "HairCut", "count": 2}]})", "c.json: clients[0].tasks[0].count: only a pimple task has a count"},
        {R"("tasks": [{"type": "Pimple", "count": 9}]})", "c.json: clients[0].tasks[0].count: "},
        {R"("tasks": [{"type": "HairCut", "camera": {"y": 0}}]})",
         "c.json: clients[0].tasks[0].camera: the first task uses the client's chair camera"},
        {R"("tasks": ["HairCut", {"type": "Shampoo", "camera": {"fov": 500}}]})", "c.json: clients[0].tasks[1].camera.fov: expected a number in 10..100"},
        {R"("tasks": ["HairCut"], "companion": {"skin": 1}})", "c.json: clients[0].companion: only kids bring a companion"},
        {R"("tasks": ["HairCut"], "surprise": true, "special": "yes"})", "c.json: clients[0].special: expected true or false"},
        {R"("tasks": ["HairCut", "Shampoo"], "surprise": true})",
         "c.json: clients[0].tasks: a surprise level has exactly one task, the HairCut that is free-styled"},
        {R"("tasks": ["HairCut"], "nextAt": 0.9, "autoCompleteAt": 0.8})",
         "c.json: clients[0].autoCompleteAt: a task completes itself only after its Next button shows"},
        {R"("tasks": ["HairCut"], "camera": {"zoom": 2}})", "c.json: clients[0].camera.zoom: unknown field"},
        {R"("tasks": ["HairCut"], "outfit": "Towel"})", "c.json: clients[0].outfit: unknown value \"Towel\""},
    };
    for (const Case& c : cases) ExpectRefused(R"({"clients": [)" + base + c.client + "]}", c.message);
    // Body work has rules of its own.
    const Case bodyCases[] = {
        {R"({"name": "B", "gender": "Boy", "cut": "Body", "request": "Back.", "tasks": ["HairCut"]})",
         "c.json: clients[0].tasks[0]: a hair task needs a client with hair"},
        {R"({"name": "B", "gender": "Girl", "cut": "Body", "request": "Back.", "tasks": ["Wax"]})",
         "c.json: clients[0].gender: body clients are men"},
        {R"({"name": "B", "gender": "Boy", "cut": "Body", "request": "Back.", "tasks": [{"type": "Wax", "area": "Brows"}]})",
         "c.json: clients[0].tasks[0].area: this task cannot work on the Brows of a body client"},
    };
    for (const Case& c : bodyCases) ExpectRefused(R"({"clients": [)" + c.client + "]}", c.message);
    // The file as a whole: two clients of one name, no clients at all.
    const Case fileCases[] = {
        {R"({"clients": [)" + base + R"("tasks": ["HairCut"]}, )" + base + R"("tasks": ["HairCut"]}]})",
         "c.json: clients[1].name: another client already has this name"},
        {R"({"clients": []})", "c.json: clients: the game needs at least one client"},
        {R"({"clients": [], "levels": 3})", "c.json: levels: unknown field"},
    };
    for (const Case& c : fileCases) ExpectRefused(c.client, c.message);
}

}  // namespace
}  // namespace snipwell::content
