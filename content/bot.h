#pragma once
// The built-in player: looks at the screen as a person would and acts through the real input
// path (the world's input queue), never by calling the game's code. It taps the buttons the game
// shows in order of what a player wants next, and works each task with one finger: press on the
// work area, hold until the tool starts, then sweep the area row by row (its world box seen
// through the main camera); swipe the wax strip off, pull plucked hairs down, squeeze pimples,
// pulse the spa needle into the green zone.
//
// LevelWatch reads the saved progress and the level in play after every frame and writes one
// line per finished level.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "content/bot_rating.h"
#include "content/bot_tools.h"
#include "content/bot_consent.h"
#include "content/bot_decor.h"
#include "engine/core/shared_list.h"
#include "content/bot_training.h"
#include "engine/core/handle.h"
#include "engine/core/shared_list.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/bounds.h"
#include "idle/idle_currency.h"

namespace snip {
class Camera;
class Slider;
class Transform;
}  // namespace snip

namespace snipwell {
class Client;
class GameManager;
class Tool;
struct TaskDetails;
}  // namespace snipwell

namespace snipwell::content {

/// A box on the logical screen, in pixels (origin bottom left, y up).
struct ScreenBox {
    snip::Vector2 min{0, 0};
    snip::Vector2 max{0, 0};

    snip::Vector2 center() const { return (min + max) * 0.5f; }
    snip::Vector2 size() const { return max - min; }
    bool Contains(snip::Vector2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

/// The screen box of a world box seen through `camera`, clipped to the screen; false when no
/// corner is in front of the camera or nothing of it is on the screen.
bool ProjectBounds(const snip::Camera& camera, const snip::Bounds& world, ScreenBox& out);

/// The point `distance` pixels along a sweep of `box`: rows `rowStep` apart, left to right, then
/// right to left one row up, to the top and back down, each return pass shifted half a row so
/// that the gaps of one pass are the middle of the next. Any distance gives a point of the box.
snip::Vector2 SweepPoint(const ScreenBox& box, double distance, float rowStep);

/// The world box of a task's work area: its skinned mesh, else its plain mesh, else the task's
/// props, else the client's face; false when the client has none of them.
bool WorkAreaBounds(Client& client, const TaskDetails& task, snip::Bounds& out);

/// The spa needle's finger: whether to hold the finger down next frame, given the needle's
/// position, the green band (lo, hi) and how many frames the finger has been held (0 when up).
/// Held, the needle gains 0.5 units of speed a frame from 1; lifted, it falls 15 a frame.
bool SpaHold(float needle, float lo, float hi, int heldFrames);

enum class BotSkill { Perfect, Sloppy };

/// Points of two kinds (0 and 1), sorted along x so that counting those inside a box reads only
/// the slab the box spans. A point is inside when |p - centre| <= extents on every axis, the same
/// test as on each point in turn; points with a coordinate that is not finite are tested one by one.
class BoxCount {
  public:
    void Add(const snip::Vector3& p, int kind);
    /// Sorts what was added; call before Inside.
    void Build();
    /// How many points of kind 0 and of kind 1 lie inside the box.
    std::array<int, 2> Inside(const snip::Vector3& centre, const snip::Vector3& extents) const;

  private:
    struct Point {
        float x, y, z;
        int kind;
    };
    std::vector<Point> points;  // as added; by x once built
    // The built points as separate runs of x, y, z and kind, so the count over a slab is one
    // branch-free loop the compiler turns into vector code.
    std::vector<float> xs, ys, zs;
    std::vector<int> kinds;
    std::vector<Point> odd;  // not finite somewhere
};

/// "perfect" or "sloppy"; false for anything else.
bool ParseBotSkill(const std::string& text, BotSkill& out);

class Bot {
  public:
    /// How well it plays. The sloppy bot decides per level, from the world's random numbers, to
    /// play cleanly, to stray over the hair that must stay, or to end each task at 80 %.
    explicit Bot(BotSkill how = BotSkill::Perfect) : skill(how), tools(how == BotSkill::Sloppy) {}
    explicit Bot(const std::string& skillName);

    /// Looks at the current frame and queues the finger's next move. Call before every frame.
    void Step(snip::World& world);
    /// Lines worth printing (what it did), drained by the runner.
    std::vector<std::string> Drain();

    /// Finger speed of a sweep in pixels a frame (the tools work frame by frame, so coverage
    /// follows frames, not seconds), and the row spacing as a share of the box height.
    float sweepSpeed = 15.0f;
    float rowShare = 0.16f;
    /// How it passes the consent screens (accept, or customise its choices).
    BotConsent consent;

    /// What the sloppy bot decided for the level in play.
    enum class Plan { Clean, Stray, EndEarly };
    Plan CurrentPlan() const { return plan; }
    /// The bot's decorating (see bot_decor.h).
    const DecorBot& Decorating() const { return decor; }
    /// The bot's visits to the training centre (see bot_training.h).
    TrainingBot& Training() { return training; }

  private:
    enum class Work { None, Sweep, Strip, Pull, Squeeze, Spa };

    /// The centre of the button the bot would press now, if any.
    bool FindButton(snip::World& world, snip::Vector2& where, std::string& name);
    /// Works the current task of `client`; false when there is nothing to do this frame.
    void WorkTask(snip::World& world, Client& client, double now);
    void Sweep(snip::World& world, Client& client, Tool* tool, const TaskDetails& task, double now);
    void SwipeStrip(snip::World& world, Client& client, const TaskDetails& task, double now);
    void PullDown(snip::World& world, double now);
    void Squeeze(snip::World& world, double now);
    void PulseSpa(snip::World& world, double now);
    void TurnClient(snip::World& world, double now);
    void EndTurn(snip::World& world);
    /// The gameplay screen's rotate slider when it is shown and usable.
    snip::Slider* ShownSlider() const;
    /// The screen box the finger should cover now, from the task's work area.
    bool TargetBox(snip::World& world, Client& client, Tool* tool, const TaskDetails& task, ScreenBox& box);
    /// Screen points of what is still to do on the task's hair (uncut, uncoloured, unfoamed
    /// vertices facing the camera; foam blobs in the rinse); returns how many face away.
    int PendingOnScreen(Client& client, const TaskDetails& task, const snip::Camera& cam,
                        std::vector<snip::Vector2>& out) const;
    /// Frames a spot of the task's hair must stay under the tool to be done.
    int SpotFrames(Client& client, const TaskDetails& task) const;

    /// One vertex of the hair the task paints (cuts, colours, lathers), in view or not.
    struct HairSpot {
        const snip::SharedList<snip::Vector3>* vert = nullptr;
        const std::vector<snip::Color>* colours = nullptr;
        snip::Transform* holder = nullptr;
        int index = 0;
        bool pending = false;
        snip::Vector3 world{0, 0, 0};
        snip::Vector3 screen{0, 0, 0};  // the world point through the main camera
    };
    /// The vertices of the task's hair that face the camera and are on the screen; returns how
    /// many still to do face away or lie off the screen.
    int HairSpots(Client& client, const TaskDetails& task, const snip::Camera& cam,
                  std::vector<HairSpot>& out) const;
    /// Works vertex-painting tasks by stamps: the tool is set down on the spot that reaches the
    /// most hair still to do and the least already done, held there as long as that hair needs,
    /// then moved on. False when there is nothing in view to stamp.
    bool Stamp(snip::World& world, Client& client, Tool& tool, const TaskDetails& task);
    /// Adds this frame's stand of the working volume to the wear of the hair that must stay.
    void Wear(Client& client, const snip::Bounds& box);
    /// Whether the spot's hair is still to do.
    static bool SpotPending(const TaskDetails& task, const HairSpot& spot, float red);

    /// The good share of the task in play as the mood bar shows it, or -1 when it cannot be read.
    float GoodShown(snip::World& world) const;
    /// Fresh start of a level: the sloppy plan is drawn.
    void NewLevel(Client& client);
    /// A surprise level's own steps: a few seconds of trimming, then the spray button, a colour
    /// from the panel, and spraying until the finish button shows (FindButton presses it).
    /// True when this frame was spent on them; false leaves the frame to the common sweep.
    bool SurpriseTurn(snip::World& world, Tool* tool, double now);
    /// Taps the shown button named `name` when nothing covers it; false otherwise.
    bool TapNamed(snip::World& world, const std::string& name);

    void Press(snip::World& world, snip::Vector2 p);
    void MoveTo(snip::World& world, snip::Vector2 p);
    void Lift(snip::World& world);

    /// Carries out what the decorating part asks for; true when it took the frame.
    bool DecorTurn(snip::World& world);

    BotSkill skill;
    /// The salon rating's celebration and apron offer.
    BotRating rating;
    /// Its taps on the tools' screens.
    BotTools tools;
    /// The visits to the training centre.
    TrainingBot training;
    /// Its purchases in the decoration view.
    DecorBot decor;
    Plan plan = Plan::Clean;
    snip::Handle<Client> planFor;
    double nextLook = 0.5;
    bool tapping = false;
    bool fingerDown = false;
    snip::Vector2 fingerAt{0, 0};

    Work work = Work::None;
    snip::Handle<Tool> workTool;
    int workTask = -1;
    double pressedAt = 0.0;
    double lastFrame = 0.0;
    double sweepDistance = 0.0;
    int pressTries = 0;
    int swipes = 0;
    double nextSwipeAt = 0.0;
    bool wasPlucking = false;
    double lastRotateAt = 0.0;
    int rotateFrames = 0;
    bool turning = false;
    bool turnDown = false;
    snip::Vector2 turnAt{0, 0};
    int turnFrame = 0;
    int spaFrame = 0;
    snip::Vector2 spaAt{0, 0};
    int squeezeFrame = 0;
    bool wantNext = false;
    // When what the bars show last changed, for the task in play.
    double progressAt = 0.0;
    float progressShown = -1.0f;
    int progressTask = -1;
    double claimSeenAt = -1.0;
    double nextFocusAt = 0.0;
    float lastGood = 0.0f;
    double lastGain = 0.0;
    bool hasFocus = false;
    ScreenBox focus;
    std::vector<snip::Vector2> pending;
    int pendingHidden = 0;
    std::vector<std::string> reports;

    // A surprise level: 0 trimming, 1 to the spray, 2 picking a colour, 3 spraying.
    int surpriseStage = 0;
    double surpriseWork = 0.0;
    double surpriseStageAt = 0.0;
    int surprisesPlayed = 0;
    // The stamp in progress: the vertex it is centred on, the hair it reaches that was still to
    // do, and how long the tool has been on it.
    bool stamping = false;
    HairSpot stampSpot;
    std::vector<HairSpot> stampTargets;
    int stampFrames = 0;
    int stampArrived = -1;
    float stampRed = 0.0f;
    /// Frames the working volume has stood over each vertex of the hair that must stay, by its
    /// vertex list: a player remembers where the tool has been.
    std::vector<std::pair<const snip::SharedList<snip::Vector3>*, std::vector<int>>> afterWear;
    /// Spots stamped twice without effect are left alone until the client turns.
    std::vector<std::pair<const snip::SharedList<snip::Vector3>*, int>> stampMissed;
};

/// One finished level as the saved progress and the level in play show it.
struct FinishedLevel {
    int64_t level = 0;   // 1-based level number (an index at the top of int32 still gets one)
    std::string client;  // the client template's name
    bool verdictKnown = false;
    bool liked = false;
    IdleCurrency coins;    // what the level paid (its claim)
    IdleCurrency balance;  // the balance after it
    // The salon rating after it, when the salon has one: XP in the cycle, the cycle's target and
    // the stars.
    bool rated = false;
    int32_t xp = 0;
    int32_t xpTarget = 0;
    float stars = 0.0f;
};

/// Watches the saved level index: when it moves on, the level before it has been claimed (or
/// skipped at the reception). A move in the frame a client is loaded is the level order's repair
/// of an entry that names no client, and is no level. A level's coins are what its claim's frame
/// added to the balance, so purchases between claims are not taken off its pay. The decorations
/// bought come as lines of their own (DecorWatch).
class LevelWatch {
  public:
    /// Call after every frame.
    void Observe(snip::World& world);
    /// "level=3 client=Man_Beard verdict=liked coins=200 balance=600 xp=50/150 stars=0.67" for each
    /// level finished since the last call, after the lines of the training centre's visits, the
    /// decorations bought ("meta=decor ...") and the rating's (RatingWatch) of the same frames.
    std::vector<std::string> Drain();
    const std::vector<FinishedLevel>& Levels() const { return levels; }
    /// The line of one finished level.
    static std::string Line(const FinishedLevel& level);

  private:
    bool started = false;
    /// The visits to the training centre (their own lines account for what they changed).
    TrainingWatch training;
    int32_t lastIndex = 0;
    // The balance after the frame before: a level's coins are what its claim's frame added, so
    // purchases between claims are not taken off the pay.
    IdleCurrency frameBalance;
    /// The decoration levels bought.
    DecorWatch decor;
    snip::Handle<Client> client;
    std::string clientName;
    bool verdictKnown = false;
    bool liked = false;
    size_t drained = 0;
    std::vector<FinishedLevel> levels;
    /// The rating's moments; the star rewards they paid are no level's coins.
    RatingWatch rating;
};

}  // namespace snipwell::content
