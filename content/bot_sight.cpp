// How the bot sees: world boxes through the main camera, the sweep's path over a screen box, the
// work area of a task, and the work still to do as screen points.
#include <algorithm>
#include <cmath>

#include "content/bot.h"
#include "content/bot_parts.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/event_system.h"
#include "game/client.h"
#include "game/game_manager.h"

namespace snipwell::content {

using snip::Vector2;
using snip::Vector3;

namespace bot {

snip::Camera* MainCamera(GameManager& gm) {
    snip::Transform* cam = gm.MainCam.Get();
    return cam ? cam->gameObject()->GetComponent<snip::Camera>() : nullptr;
}

// The one hit the raycast reports decides: if it belongs to something outside the client's
// hierarchy, the point does not count as on the client.
bool OnClient(const snip::Camera& cam, Client& client, Vector2 p) {
    snip::RaycastHit hit;
    if (!snip::Physics::Raycast(cam.ScreenPointToRay(p), hit)) return false;
    snip::Collider* c = hit.collider.Get();
    return c && c->transform()->IsChildOf(client.transform());
}

bool OverUi(snip::World& world, Vector2 p) {
    return world.GetSystem<snip::EventSystem>().RaycastTop(p).gameObject.Get() != nullptr;
}

std::vector<PaintedHair> PaintedHairOf(Client& client, const TaskDetails& task) {
    switch (task.taskType) {
        case TaskType::HairCut:
        case TaskType::BeardCut:
            return CutHair(client);
        case TaskType::HairColor:
        case TaskType::BeardColor:
            return ColourHair(client);
        case TaskType::Shampoo:
            return LatherHair(client);
        default:
            return {};
    }
}

void AddPending(const snip::Camera& cam, const PaintedHair& hair, std::vector<Vector2>& out, int& hidden) {
    snip::Transform* mt = hair.holder;
    if (!mt || !hair.vert || !hair.colours) return;
    const std::vector<Vector3>& vert = hair.vert->get();
    const std::vector<snip::Color>& colours = *hair.colours;
    // Vertices and colours are paired by index, so lists of different lengths cannot be read
    // together.
    if (vert.size() != colours.size()) return;
    const std::vector<Vector3>* normals = hair.mesh && *hair.mesh ? &(*hair.mesh)->normals() : nullptr;
    // Normals that do not match the vertices are dropped; the facing test is then skipped and the
    // vertices still count.
    if (normals && normals->size() != vert.size()) normals = nullptr;
    const Vector3 eye = cam.transform()->position();
    const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
    for (size_t i = 0; i < vert.size(); ++i) {
        const snip::Color& k = colours[i];
        // The red channel is compared exactly, so a vertex close to doneRed is still work to do; a
        // cut's vertex is done once its alpha falls below 0.1.
        const bool todo = hair.byAlpha ? k.a >= 0.1f : k.r != hair.doneRed;
        if (!todo) continue;
        const Vector3 p = mt->TransformPoint(vert[i]);
        // A positive dot product means the normal points towards the eye. Zero, a surface seen
        // edge-on, counts as hidden.
        if (normals && glm::dot(mt->TransformDirection((*normals)[i]), eye - p) <= 0.0f) {
            ++hidden;
            continue;
        }
        const Vector3 sp = cam.WorldToScreenPoint(p);
        if (sp.z <= 0.0f || sp.x < 0 || sp.y < 0 || sp.x > w || sp.y > h) {
            ++hidden;
            continue;
        }
        out.push_back({sp.x, sp.y});
    }
}

}  // namespace bot

// Takes the first source that gives a box: the task's skinned mesh, its plain mesh, all renderers
// under its props together, then the client's face. A mesh filter without a renderer falls through
// to the next source. On false, out is left as it was.
bool WorkAreaBounds(Client& client, const TaskDetails& task, snip::Bounds& out) {
    if (snip::SkinnedMeshRenderer* s = task.ExtraSMesh.Get()) {
        out = s->bounds();
        return true;
    }
    if (snip::MeshFilter* f = task.ExtraMesh.Get())
        if (auto* r = f->gameObject()->GetComponent<snip::Renderer>()) {
            out = r->bounds();
            return true;
        }
    if (snip::GameObject* props = task.Task.Get()) {
        bool any = false;
        for (snip::Renderer* r : props->GetComponentsInChildren<snip::Renderer>()) {
            // The first box replaces whatever the caller had in out; encapsulating it would
            // stretch the area to include that old value.
            if (!any)
                out = r->bounds();
            else
                out.Encapsulate(r->bounds());
            any = true;
        }
        if (any) return true;
    }
    if (snip::SkinnedMeshRenderer* face = client.faceSkin.Get()) {
        out = face->bounds();
        return true;
    }
    return false;
}

bool ProjectBounds(const snip::Camera& camera, const snip::Bounds& b, ScreenBox& out) {
    const Vector3 lo = b.min(), hi = b.max();
    bool any = false;
    Vector2 mn{0, 0}, mx{0, 0};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the corner: i = 5 (binary 101) gives hi.x, lo.y, hi.z.
        Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector3 s = camera.WorldToScreenPoint(corner);
        // A corner behind the camera has no usable screen position, so the box is built from the
        // corners in front.
        if (s.z <= 0.0f) continue;
        Vector2 p{s.x, s.y};
        if (!any) mn = mx = p;
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
        any = true;
    }
    if (!any) return false;
    const float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
    mn = {std::clamp(mn.x, 0.0f, w), std::clamp(mn.y, 0.0f, h)};
    mx = {std::clamp(mx.x, 0.0f, w), std::clamp(mx.y, 0.0f, h)};
    // Clamping flattens a box that lies wholly off one side: x from 1100 to 1200 on a 1080 wide
    // screen becomes 1080 to 1080, and is rejected.
    if (mx.x <= mn.x || mx.y <= mn.y) return false;
    out = {mn, mx};
    return true;
}

// Maps a distance travelled to a point on a zigzag path, keeping no state, so equal arguments give
// the same point. Take a box 100 wide and 40 high with rowStep 20: it has 3 rows and a pass is 3 *
// 100 + 2 * 20 = 340 long. Distance 250 falls in row 2, 10 past its start, so the point is 10 from
// the left edge at the top of the box.
Vector2 SweepPoint(const ScreenBox& box, double distance, float rowStep) {
    const Vector2 size = box.size();
    if (size.x <= 0.0f || size.y <= 0.0f) return box.center();
    const float step = std::clamp(rowStep, 1.0f, size.y);
    // One pass goes up row by row; the next comes down, shifted by half a row.
    const int rows = static_cast<int>(std::floor(size.y / step)) + 1;
    const double rowLength = size.x;
    const double passLength = rows * rowLength + (rows - 1) * static_cast<double>(step);
    distance = std::max(0.0, distance);
    const long long pass = static_cast<long long>(distance / passLength);
    double along = distance - static_cast<double>(pass) * passLength;
    const bool up = pass % 2 == 0;
    // The shift changes every second pass: passes 0 and 1 run unshifted, 2 and 3 half a step
    // further on, 4 and 5 unshifted again. Later passes thus cover the gaps between earlier rows.
    const float shift = (pass / 2) % 2 == 1 ? step * 0.5f : 0.0f;
    const double segment = rowLength + step;
    const int row = std::min(rows - 1, static_cast<int>(along / segment));
    along -= row * segment;
    auto rowY = [&](int r) {
        float y = up ? box.min.y + r * step + shift : box.max.y - r * step - shift;
        // A shifted last row can pass the edge: in the 40 high box it would lie at 50, and is held
        // at 40.
        return std::clamp(y, box.min.y, box.max.y);
    };
    // Rows alternate direction across passes too, so the path never jumps sideways.
    const bool leftToRight = (pass * rows + row) % 2 == 0;
    if (along <= rowLength) {
        float x = static_cast<float>(leftToRight ? box.min.x + along : box.max.x - along);
        return {x, rowY(row)};
    }
    // Between rows: a short climb at the end of the row.
    float t = static_cast<float>((along - rowLength) / step);
    // In the same box, distance 110 is 10 into the 20 long climb after row 0, so t is 0.5 and the
    // point is on the right edge, 10 above the bottom.
    float x = leftToRight ? box.max.x : box.min.x;
    return {x, rowY(row) + (rowY(row + 1) - rowY(row)) * std::clamp(t, 0.0f, 1.0f)};
}

// Appends to out without clearing it, and returns how many unfinished vertices face away or lie
// off the screen. An empty out with a count above zero therefore means work remains that this view
// does not show.
int Bot::PendingOnScreen(Client& client, const TaskDetails& task, const snip::Camera& cam,
                         std::vector<Vector2>& out) const {
    int hidden = 0;
    // Wax is handled apart because PaintedHairOf gives nothing for it; its count stays 0, as
    // AddWaxPending reports no hidden vertices.
    if (task.taskType == TaskType::Wax) {
        bot::AddWaxPending(cam, client, out);
        return hidden;
    }
    for (const bot::PaintedHair& hair : bot::PaintedHairOf(client, task)) {
        // Rubbed hair is judged by its foam blobs instead of its vertex colours, and blobs behind
        // the camera do not add to hidden.
        if (hair.rubbed)
            bot::AddRinsePending(cam, *hair.holder, out);
        else
            bot::AddPending(cam, hair, out, hidden);
    }
    return hidden;
}

}  // namespace snipwell::content
