#pragma once
// What the bot's own files share (not for use outside the bot): how it sees the screen and the
// client, and what each kind of task shows of the work still to do. Each task kind keeps its
// reading in its own file: bot_cut.cpp, bot_colour.cpp, bot_lather.cpp (lather and rinse),
// bot_wax.cpp, bot_pluck.cpp, bot_pimple.cpp, bot_spa.cpp, bot_surprise.cpp.

#include <memory>
#include <vector>

#include "engine/core/shared_list.h"
#include "engine/math/math.h"
#include "engine/render/bounds.h"

namespace snip {
class Camera;
class Mesh;
class Transform;
class World;
}  // namespace snip

namespace snipwell {
class Client;
class GameManager;
struct TaskDetails;
}  // namespace snipwell

namespace snipwell::content::bot {

// The logical screen.
constexpr float kScreenW = 1080.0f;
constexpr float kScreenH = 1920.0f;

/// The main camera of the salon, or null.
snip::Camera* MainCamera(GameManager& gm);
/// Whether the finger's ray from the main camera at `p` lands on the client.
bool OnClient(const snip::Camera& cam, Client& client, snip::Vector2 p);
/// Whether some UI element is on top at `p`.
bool OverUi(snip::World& world, snip::Vector2 p);

/// One hair mesh a cut, colour or lather task paints, as the bot reads it: its vertices, their
/// colours (the hair's state) and what counts as done there.
struct PaintedHair {
    snip::Transform* holder = nullptr;  // the transform the vertices are in
    const std::shared_ptr<snip::Mesh>* mesh = nullptr;
    const snip::SharedList<snip::Vector3>* vert = nullptr;
    const std::vector<snip::Color>* colours = nullptr;
    /// A cut's hair is done once it has faded; colour and lather once painted in `doneRed`.
    bool byAlpha = false;
    float doneRed = 0.0f;
    /// Frames a spot must stay under the tool to be done (one look per sweep of the slices).
    int spotFrames = 0;
    /// A lather rubbed in: what is left is the foam for the rinse, not the hair.
    bool rubbed = false;
};

/// The hair the client's cut task works now (not the after-hair that must stay, not the
/// surprise's free cut).
std::vector<PaintedHair> CutHair(Client& client);
/// The hair the client's colour task paints now.
std::vector<PaintedHair> ColourHair(Client& client);
/// The hair the client's shampoo task lathers, rubbed in or not.
std::vector<PaintedHair> LatherHair(Client& client);
/// The painted hair of the task in play, by its kind (none for other kinds).
std::vector<PaintedHair> PaintedHairOf(Client& client, const TaskDetails& task);

/// Adds the vertices of `hair` still to do that face the camera, as screen points; those that
/// face away or lie off the screen are counted in `hidden`.
void AddPending(const snip::Camera& cam, const PaintedHair& hair, std::vector<snip::Vector2>& out,
                int& hidden);
/// The rinse: the foam blobs still on a lathered hair, as screen points.
void AddRinsePending(const snip::Camera& cam, snip::Transform& hair, std::vector<snip::Vector2>& out);
/// The wax spread: the wax layer's vertices not yet fully waxed, as screen points.
void AddWaxPending(const snip::Camera& cam, Client& client, std::vector<snip::Vector2>& out);

/// The hair that must stay: the meshes of the client's after-hair cuts that are at work now.
bool AfterHairBounds(Client& client, snip::Bounds& out);
/// A surprise level's hair: the free-styled cut's mesh.
bool SurpriseHairBounds(Client& client, snip::Bounds& out);
/// The pimple the pimple tool is on now.
bool PimpleBounds(Client& client, snip::Bounds& out);
/// The first hair to pluck still on the client (its trigger volume).
bool PluckBounds(Client& client, snip::Bounds& out);

}  // namespace snipwell::content::bot
