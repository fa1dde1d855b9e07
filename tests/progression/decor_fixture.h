#pragma once
// The shipped salon with its decorations, played by the world's scripted finger: the home
// screen's Decorate button, the decorations' price tags and bodies as they appear through the
// decoration camera, and what the preference store holds on disk after a purchase.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/main_screen.h"
#include "progression/decor_items.h"
#include "progression/decor_list_view.h"
#include "progression/decor_screen.h"
#include "tests/game/feature_fakes.h"
#include "tests/grooming/shipped_salon_fixture.h"

namespace snipwell::test {

class DecorTest : public ShippedSalonTest {
  protected:
    /// A later run at level index 5 with `money`, in the salon until the home screen takes taps.
    void ToHome(double money, const std::string& clientName = "Blue_Streak") {
        LoadShipped(clientName);
        data->MyData.money = IdleCurrency(money);
        ASSERT_TRUE(RunUntil([this] { return Home() && Home()->IsCanTap && Home()->canvas->enabled(); }, 30.0));
    }
    /// The home screen's Decorate button, tapped; runs until the tags are placed.
    void OpenView() {
        Tap(Home()->DecorateBtnGO.Get());
        ASSERT_TRUE(Screen() && Screen()->canvas->enabled()) << "the decoration view did not open";
        Tick(2);
    }

    MainScreen* Home() const {
        UIManager* ui = UIManager::Instance.Get();
        return ui ? ui->mainScreen.Get() : nullptr;
    }
    DecorScreen* Screen() const {
        for (DecorScreen* s : world->FindObjectsOfType<DecorScreen>()) return s;
        return nullptr;
    }
    DecorItems* Item(const std::string& name) const {
        for (DecorItems* d : world->FindObjectsOfType<DecorItems>())
            if (d->Data && d->Data->decorName == name) return d;
        ADD_FAILURE() << "no decoration named " << name;
        return nullptr;
    }
    DecorListView* Row(const std::string& name) const {
        for (DecorListView* r : world->FindObjectsOfType<DecorListView>())
            if (r->Data && r->Data->decorName == name) return r;
        ADD_FAILURE() << "no list entry for " << name;
        return nullptr;
    }
    snip::Camera* DecorCamera() const {
        return GameManager::Instance->DCam->gameObject()->GetComponent<snip::Camera>();
    }

    /// The middle of the decoration's price button on the screen.
    snip::Vector2 TagPoint(DecorItems* item) const {
        snip::Transform* badge = item->Tag->transform()->GetChild(1);
        return static_cast<snip::RectTransform*>(badge)->ScreenRect().center();
    }
    /// Where the decoration's collider is on the screen.
    snip::Vector2 BodyPoint(DecorItems* item) const {
        auto* box = item->gameObject()->GetComponent<snip::BoxCollider>();
        const snip::Vector3 centre = snip::math::MultiplyPoint(item->transform()->localToWorldMatrix(), box->center);
        const snip::Vector3 p = DecorCamera()->WorldToScreenPoint(centre);
        return {p.x, p.y};
    }
    /// Press at `from`, move by `by` over `frames` frames, release there.
    void Stroke(snip::Vector2 from, snip::Vector2 by, int frames = 1) {
        Press(from);
        Tick();
        for (int k = 1; k <= frames; ++k) {
            Move(from + by * (static_cast<float>(k) / static_cast<float>(frames)));
            Tick();
        }
        Release(from + by);
        Tick(2);
    }
    void TapAt(snip::Vector2 at) { Stroke(at, {0, 0}, 0); }

    /// The first object named `name` at or below `root`, active or not.
    static snip::GameObject* Find(snip::GameObject* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->name == name) return root;
        for (int k = 0; k < root->transform()->childCount(); ++k)
            if (snip::GameObject* g = Find(root->transform()->GetChild(k)->gameObject(), name)) return g;
        return nullptr;
    }
    snip::GameObject* InView(const std::string& name) const { return Find(Screen()->gameObject(), name); }
    /// The list of every decoration, opened with its button.
    void OpenList() {
        Tap(InView("DecorListBtn"));
        ASSERT_TRUE(InView("DecorList")->activeSelf());
    }

    std::string TagText(DecorItems* item) const { return item->tCost->text; }
    double Money() const { return data->MyData.money.RealValue(); }

    /// The preference store as it is on disk now, as a process killed at this moment leaves it:
    /// its files copied aside and opened afresh.
    std::unique_ptr<snip::PrefsStore> StoreOnDisk() {
        const std::filesystem::path from = snip::DataFolder::Path();
        const std::filesystem::path to = dataDir.parent_path() / (dataDir.filename().string() + "-killed");
        std::filesystem::remove_all(to);
        std::filesystem::create_directories(to);
        for (const auto& entry : std::filesystem::directory_iterator(from))
            if (entry.path().filename().string().rfind(snip::PlayerPrefs::kFileName, 0) == 0)
                std::filesystem::copy_file(entry.path(), to / entry.path().filename());
        killedCopy = to;
        return std::make_unique<snip::PrefsStore>(to / snip::PlayerPrefs::kFileName);
    }
    void TearDown() override {
        if (!killedCopy.empty()) std::filesystem::remove_all(killedCopy);
        ShippedSalonTest::TearDown();
    }

    std::filesystem::path killedCopy;
};

}  // namespace snipwell::test
