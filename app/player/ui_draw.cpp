/*
 * Turns each graphic in the event system's draw list into renderer commands in one UiPass, keeping
 * the list's order. Rects are worked out in local space, then moved to the screen by Place, and
 * each command carries its item's clip rect. Images and raw images get their textures through
 * SpriteTexture, whose cache lives in the UiDraw object and so lasts from call to call. The
 * focused field's label passes through PlaceCaret, which may move it before it is queued.
 */
#include "app/player/ui_draw.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "content/content_root.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace snipwell::player {
namespace dk = snip::desktop;

// A circle's radius is half the shorter side: 100 by 40 gives 20. "shape:round:12" gives 12
// whatever the size, and text after the prefix that is not a number gives 0, as atof does.
float CornerRadiusOf(const std::string& key, float width, float height) {
    if (key == "shape:circle") return 0.5f * std::min(width, height);
    const std::string prefix = "shape:round:";
    if (key.rfind(prefix, 0) == 0) return static_cast<float>(std::atof(key.c_str() + prefix.size()));
    return 0.0f;
}

namespace {

dk::FillMethod FillOf(snip::Image::FillMethod m) {
    switch (m) {
        case snip::Image::FillMethod::Horizontal: return dk::FillMethod::Horizontal;
        case snip::Image::FillMethod::Vertical: return dk::FillMethod::Vertical;
        case snip::Image::FillMethod::Radial90: return dk::FillMethod::Radial90;
        case snip::Image::FillMethod::Radial180: return dk::FillMethod::Radial180;
        case snip::Image::FillMethod::Radial360: return dk::FillMethod::Radial360;
    }
    // Reached only by a value outside the five cases. Without a default case, compilers can warn
    // when the enum gains a value.
    return dk::FillMethod::None;
}

// Where a local rect of `rt` lies on the screen: centre, size (scaled) and turn about z.
struct Placed {
    dk::Rect rect;
    float rotation = 0.0f;
};

// Only the centre goes through the transform; the rect is then built unturned around it, with the
// turn kept apart. A 40 by 20 local rect at scale 2 whose centre lands on (100, 50) gives a corner
// of (60, 30) and a size of 80 by 40.
Placed Place(const snip::RectTransform& rt, const snip::Rect& local) {
    snip::Vector2 centre = rt.LocalPointToScreen(local.center());
    snip::Vector3 scale = rt.lossyScale();
    float w = local.width * scale.x, h = local.height * scale.y;
    Placed p;
    p.rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    p.rotation = rt.eulerAngles().z;
    return p;
}

dk::Rect ToDk(const snip::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Multiplies rather than replaces, so a half-transparent graphic in a half-transparent group ends
// at 0.25.
snip::Color WithAlpha(snip::Color c, float alpha) {
    c.a *= alpha;
    return c;
}

}  // namespace

// Changes `label` as well as returning the caret, so it has to run before the label is queued.
std::optional<dk::UiQuad> UiDraw::PlaceCaret(const snip::InputField& field, const snip::Text& text,
                                             snip::Color colour, dk::UiText& label) {
    const snip::RectTransform* rt = text.rectTransform();
    if (!rt) return std::nullopt;
    const snip::TextCaret local = text.CaretAt(field.caretPosition());
    const snip::Vector2 bottom = rt->LocalPointToScreen(local.bottom);
    const float height = local.height * rt->lossyScale().y;
    const float width = std::max(1.0f, field.caretWidth);
    // A text longer than its field slides left so the caret stays inside (the field's mask clips
    // what is pushed out).
    const float over = bottom.x + width - label.rect.Right();
    // With the label's right edge at 300 and a caret 2 wide at 310, `over` is 12: label and caret
    // both move 12 left and the caret ends exactly at 300. A caret that already fits moves
    // nothing.
    const float shift = over > 0.0f ? over : 0.0f;
    label.rect.x -= shift;
    // Tested after the slide, so the text stays put while the caret blinks off.
    if (!field.caretVisible() || height <= 0.0f) return std::nullopt;
    dk::UiQuad q;
    q.rect = {bottom.x - shift, bottom.y, width, height};
    q.color = colour;
    q.clipped = label.clipped;
    q.clip = label.clip;
    return q;
}

dk::TextureId UiDraw::SpriteTexture(const std::string& file) {
    // Shape keys name no file; their look comes from CornerRadiusOf, and the quad keeps an empty
    // texture id.
    if (file.empty() || file.rfind("shape:", 0) == 0) return {};
    auto it = files.find(file);
    if (it != files.end()) return it->second;
    std::filesystem::path path = file;
    if (path.is_relative()) path = content::ContentRoot() / path;
    dk::TextureId id = gl->LoadTexture(path.string());
    // Keyed by the name as given, before the content root is joined on. Whatever LoadTexture
    // returned is kept, so a name is loaded once per UiDraw.
    files[file] = id;
    return id;
}

void UiDraw::AddCanvases(snip::World& world, dk::DrawList& list) {
    snip::EventSystem& events = world.GetSystem<snip::EventSystem>();
    // Render textures shown by raw images are found by their names.
    std::unordered_map<std::string, const snip::RenderTexture*> pictures;
    // The pointers are borrowed from the cameras' targets and used only during this call. If two
    // targets share a name, the later camera wins.
    for (const auto& h : world.GetSystem<snip::RenderWorld>().Cameras())
        if (const snip::Camera* c = h.Get())
            if (c->targetTexture) pictures[c->targetTexture->name] = c->targetTexture.get();

    // Only the focused field's label slides to follow the caret and draws one.
    const snip::InputField* focused = events.WantsTextInput() ? events.FocusedField() : nullptr;
    const snip::Text* focusedLabel = focused ? focused->textComponent.Get() : nullptr;

    dk::UiPass pass;
    for (const snip::UIDrawItem& item : events.DrawList()) {
        snip::Graphic* g = item.graphic;
        const snip::RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        snip::Color colour = WithAlpha(g->color, item.groupAlpha);
        if (auto* image = dynamic_cast<snip::Image*>(g)) {
            Placed p = Place(*rt, image->DrawRect());
            dk::UiQuad q;
            q.rect = p.rect;
            q.rotation = p.rotation;
            q.color = colour;
            q.texture = SpriteTexture(image->sprite.texture);
            // Takes the scaled size, so a circle's radius grows with the rect drawn.
            q.cornerRadius = CornerRadiusOf(image->sprite.texture, p.rect.width, p.rect.height);
            // Other image types leave the quad's fill fields at their defaults.
            if (image->type == snip::Image::Type::Filled) {
                q.fill = FillOf(image->fillMethod);
                q.fillAmount = image->fillAmount();
                q.fillOrigin = image->fillOrigin;
                q.fillClockwise = image->fillClockwise;
            }
            q.clipped = item.clipped;
            q.clip = ToDk(item.clipRect);
            pass.commands.emplace_back(q);
        } else if (auto* raw = dynamic_cast<snip::RawImage*>(g)) {
            Placed p = Place(*rt, rt->rect());
            dk::UiQuad q;
            q.rect = p.rect;
            q.rotation = p.rotation;
            q.color = colour;
            // A live camera's picture, else a still one (a camera that took one picture and stopped).
            auto pic = pictures.find(raw->texture);
            const snip::RenderTexture* still =
                pic == pictures.end() ? sceneDraw->StillTexture(raw->texture) : nullptr;
            // The last resort treats the name as a picture file, so a raw image can show either a
            // camera's picture or a file.
            if (pic != pictures.end()) q.texture = sceneDraw->TextureOf(*pic->second);
            else if (still) q.texture = sceneDraw->TextureOf(*still);
            else q.texture = SpriteTexture(raw->texture);
            q.uv = ToDk(raw->uvRect);
            q.clipped = item.clipped;
            q.clip = ToDk(item.clipRect);
            pass.commands.emplace_back(q);
        } else if (auto* text = dynamic_cast<snip::Text*>(g)) {
            dk::UiText t;
            t.rect = Place(*rt, rt->rect()).rect;
            t.style.alignment = text->alignment;
            t.style.wrap = text->enableWordWrapping;
            t.style.lineSpacing = text->lineSpacing;
            // Font sizes follow the vertical scale: a run of size 24 at scale 1.5 is drawn at 36.
            float scale = rt->lossyScale().y;
            for (const snip::TextRun& run : text->Parsed().runs) {
                dk::TextSpan s;
                s.text = run.text;
                s.size = run.fontSize * scale;
                // A run's own colour replaces the graphic's, alpha included, but the group's fade
                // still applies.
                s.color = WithAlpha(run.color ? *run.color : g->color, item.groupAlpha);
                s.bold = run.bold;
                s.italic = run.italic;
                s.underline = run.underline;
                s.strikethrough = run.strikethrough;
                t.spans.push_back(std::move(s));
            }
            t.clipped = item.clipped;
            t.clip = ToDk(item.clipRect);
            std::optional<dk::UiQuad> caret;
            // Has to come before `t` is moved into the pass, since it may shift the label's rect.
            if (text == focusedLabel) caret = PlaceCaret(*focused, *text, colour, t);
            pass.commands.emplace_back(std::move(t));
            // Queued straight after its label, so the caret is drawn over the text.
            if (caret) pass.commands.emplace_back(*caret);
        }
    }
    list.overlays.push_back(std::move(pass));
}

}  // namespace snipwell::player
