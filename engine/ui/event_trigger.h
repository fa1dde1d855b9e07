#pragma once
// Pointer events as plain events, for objects whose reaction is wired by the content (the rotate
// slider's release, a tap on a picture). It hears presses, releases and clicks only, so it never
// takes a drag away from a scroll area or slider it sits on.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"

namespace snip {

class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
  public:
    Event<const PointerEventData&> pointerDown;
    Event<const PointerEventData&> pointerUp;
    Event<const PointerEventData&> pointerClick;

    void OnPointerDown(PointerEventData& e) override { pointerDown.Raise(e); }
    void OnPointerUp(PointerEventData& e) override { pointerUp.Raise(e); }
    void OnPointerClick(PointerEventData& e) override { pointerClick.Raise(e); }
};

}  // namespace snip
