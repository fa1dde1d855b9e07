// A one-screen program for the window tests of the text field: the desktop player showing an
// e-mail field (at most 12 characters) in the middle of the screen. It prints what a test needs
// to see, one line each: "ready" once the screen is up, "value TEXT", "submit TEXT" and
// "end TEXT" from the field's events, and "game key NAME" when the game's own code sees Escape
// or Back. Takes the runner's flags (--seconds, --script, --screenshot, --frames ...).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/player/desktop_player.h"
#include "app/runner_options.h"
#include "content/ui_factory.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"

namespace {

using Lines = std::shared_ptr<std::vector<std::string>>;

class SampleWatch : public snip::Behaviour {
  public:
    Lines lines;
    void Start() override { lines->push_back("ready"); }
    void Update() override {
        if (snip::Input::GetKeyDown(snip::Key::Escape)) lines->push_back("game key escape");
        if (snip::Input::GetKeyDown(snip::Key::Back)) lines->push_back("game key back");
    }
};

void BuildSample(snip::World& world, const Lines& lines) {
    namespace c = snipwell::content;
    snip::GameObject* cam = world.CreateGameObject("MainCamera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<snip::Camera>();
    camera->clearFlags = snip::CameraClearFlags::SolidColor;
    camera->backgroundColor = c::palette::kSky;
    snip::Canvas* canvas = c::MakeCanvas(world, "SampleCanvas");
    c::MakeLabel(world, canvas->transform(), "Title", c::UiPlace::At({0.5f, 0.62f}, {1000, 100}), "Your e-mail", 64,
                 c::palette::kInk);
    snip::InputField* field =
        c::MakeInputField(world, canvas->transform(), "EmailField", c::UiPlace::At({0.5f, 0.5f}, {900, 140}),
                          "name@example.com", 56);
    field->contentType = snip::InputField::ContentType::EmailAddress;
    field->characterLimit = 12;
    field->onValueChanged.Add([lines](const std::string& v) { lines->push_back("value " + v); });
    field->onSubmit.Add([lines](const std::string& v) { lines->push_back("submit " + v); });
    field->onEndEdit.Add([lines](const std::string& v) { lines->push_back("end " + v); });
    cam->AddComponent<SampleWatch>()->lines = lines;
}

}  // namespace

int main(int argc, char** argv) {
    // The test reads the lines while the window is still open.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    snipwell::app::ParseResult parsed = snipwell::app::ParseRunnerOptions(argc, argv);
    if (parsed.exitNow) {
        std::fputs(parsed.message.c_str(), parsed.status == 0 ? stdout : stderr);
        return parsed.status;
    }
    Lines lines = std::make_shared<std::vector<std::string>>();
    snipwell::app::GameHooks hooks;
    hooks.install = [lines](snip::World& world) {
        world.GetSystem<snip::SceneManager>().Register(
            0, "Sample", [lines](snip::World& w, snip::Scene&) { BuildSample(w, lines); }, 0.0f);
    };
    hooks.drainReports = [lines](snip::World&) {
        std::vector<std::string> out;
        out.swap(*lines);
        return out;
    };
    return snipwell::player::RunDesktop(parsed.options, hooks);
}
