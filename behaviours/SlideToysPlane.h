#pragma once
// A vertical scroller: the panel follows a finger with a little lag, coasts on after a fling,
// slows down inside a soft zone beyond each limit and springs back to the limit once let go;
// it never passes the hard limits. The album's slots and the theme shop's entries ride on it
// and ignore taps while it is being dragged.
#include <functional>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class DragRecognizer;

class SlideToysPlane : public Behaviour {
public:
    // The toy tapped last; when the panel goes, stopLastToy (set by whoever rides on the
    // panel, such as the album) is told to end its performance.
    Ref<Behaviour> m_lastToy;
    std::function<void(Behaviour&)> stopLastToy;
    bool canSlide = true;
    bool isDraging = false;
    Ref<Transform> targetPanel;
    float slideScaleY = 1;
    float dragSpeed = 10;
    float inertiaRatio = 1;
    float bufferY = 3;
    Vec2 limitY{-19, 19};
    Vec2 hardLimitY{-22, 22};
    bool isPressing = false;
    bool isCoasting = false;
    Vec3 fingerScreenPos, fingerWorldPos;
    Vec3 dragDelta;
    Vec3 pressFingerPos, pressPanelPos;
    Vec3 dragTarget;
    Vec3 lagOffset;
    // The drag recogniser whose Started and Ended states set and clear isDraging; empty: the
    // one on this object, if any.
    Ref<DragRecognizer> dragRecognizer;

    static constexpr float kFlingLag = 1;        // a release lagging more than this coasts on
    static constexpr float kSpringBack = 7;      // per second, towards the soft limit
    static constexpr float kCoastFollow = 5;     // per second, towards the fling's target
    static constexpr float kCoastArrived = 0.05f;

    static void Describe(Description<SlideToysPlane>& d);

    void OnFingerDown();
    void OnFingerUp();
    // Bound to the drag recogniser's onDrag: reads its state.
    void OnDragGesture();
    Vec3 GetFingerWorldPosition();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool OverInterface();
    void SetPanelY(float y);
    int downListener_ = 0, upListener_ = 0;
};
