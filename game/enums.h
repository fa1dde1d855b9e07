#pragma once
// The enumerations shared by the level flow and the tools. Designer data stores them as int32, so
// every value is fixed here and must never be renumbered.

#include <cstdint>

namespace snipwell {

/// The kind of a client's task.
enum class TaskType : int32_t {
    HairCut = 0,
    BeardCut = 1,
    HairColor = 2,
    BeardColor = 3,
    Shampoo = 4,
    Wax = 5,
    Pimple = 6,
    Spa = 7,
};

/// The kind of a tool; selects its sound.
enum class ToolType : int32_t {
    None = -1,
    Trimmer = 0,
    HairSpray = 1,
    Scissor = 2,
    Shampoo = 3,
    Water = 4,
    Razor = 5,
    Wax = 6,
    Plucker = 7,
    Pimple = 8,
};

/// Face clients sit in the chair; body clients are worked on standing, in a towel.
enum class CutType : int32_t {
    Face = 0,
    Body = 1,
};

/// Kid clients bring an adult companion.
enum class Gender : int32_t {
    Boy = 0,
    Girl = 1,
    Kid = 2,
};

/// Which model a customer figure shows; the level flow does not read it.
enum class BodyType : int32_t {
    face = 0,
    body = 1,
};

/// A face expression; the value is also the face blend-shape index that plays it.
enum class FaceExpression : int32_t {
    Happy = 0,
    Sad = 1,
    Angry = 2,
};

}  // namespace snipwell
