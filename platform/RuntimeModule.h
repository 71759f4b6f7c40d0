#pragma once
// A runtime service (physics, sound, rendering, tweens...) that takes part in the frame.
//
// One frame (Runtime::Frame) runs, in this order:
//   OnInput                      after the input has taken this frame's events
//   per physics step: the objects' FixedUpdate, OnBeforePhysicsStep, OnPhysicsStep, then the
//                     sequences waiting for the step
//   the objects' Update, OnBeforeSequences, the sequences, the timed calls, OnFrameTweens, the
//                     objects' LateUpdate
//   OnRender, OnAfterRender, the sequences waiting for the end of the frame, the destroys
//   OnFrameEnd
// and OnSceneUnloading when a scene is about to go.
// Within each moment the modules run in the order of their FramePlace, whatever order the game
// first asked for them in: so the frame is the same in every scene, test and tool.

// Every module type, in frame order. A module states its own place:
//   static constexpr FramePlace kFramePlace = FramePlace::Physics;
enum class FramePlace {
    Audio,          // OnInput: the mute key; OnAfterRender: the frame's sound
    Interface,      // OnInput: fingers become presses, clicks and drags on widgets
    Gestures,       // OnInput: fingers for the gesture recognisers
    SceneLoads,     // OnInput: scenes loading in the background are read and activated
    Archives,       // OnInput: archives asked for on an earlier frame are delivered
    Tweens,         // OnBeforePhysicsStep, OnBeforeSequences and OnFrameTweens
    Physics,        // OnPhysicsStep; from OnSceneUnloading to OnFrameEnd colliders go without exits
    Render,         // OnRender
    // Stores that take no part in the frame.
    Textures,
    Sprites,
    SpriteFrames,
    Fonts,
    Skeletons,
};

class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    virtual void OnInput() {}
    virtual void OnBeforePhysicsStep() {}  // tweens that run on physics steps
    virtual void OnPhysicsStep() {}        // the simulation and its contact moments
    // Tweens step before the frame's sequences resume, so a sequence whose wait ends sees a
    // tween of the same length at its end; OnFrameTweens then moves what the sequences and
    // timed calls started, in the frame they started it.
    virtual void OnBeforeSequences() {}
    virtual void OnFrameTweens() {}        // tweens and widget tweeners
    virtual void OnRender() {}
    virtual void OnAfterRender() {}        // sound mixing for the frame
    virtual void OnFrameEnd() {}
    virtual void OnSceneUnloading() {}
};
