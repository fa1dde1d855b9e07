#pragma once
// Trigger contacts reach behaviours that also derive from TriggerListener:
//
//   class Plucker : public Behaviour, public TriggerListener {
//       void OnTriggerEnter(Collider& other) override { if (other.CompareTag("Thread")) ... }
//   };
//
// A pair of colliders is in contact when their shapes overlap at a physics step, at least one
// of them is a trigger and at least one has a rigidbody (kinematic counts) on itself or an
// ancestor, and they are not on the same rigidbody. OnTriggerEnter comes at the first step of a
// contact, OnTriggerStay at each later step while it lasts, OnTriggerExit at the first step it
// is over: the shapes part, or one collider is disabled or its object deactivated. A destroyed
// collider ends its contacts without an Exit (there is no collider left to pass).
//
// Both sides are told, each with the other collider: every listener on the collider's object,
// and on the object of its rigidbody when that is another one. Listeners on inactive objects
// are skipped; a disabled listener behaviour is still told, so that it can enable itself.

namespace snip {

class Collider;

class TriggerListener {
  public:
    virtual ~TriggerListener() = default;
    /// `other` is valid for this call only; keep a Handle<Collider> to keep it.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace snip
