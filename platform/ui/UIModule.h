#pragma once
// The interface's side of each frame: keeps roots and anchors fitted to the screen, keeps the
// widgets' draw order, answers hit tests ("what is under this point"), and turns fingers into
// press, release, click and drag events for UIButton and UIEventListener. Every finger is
// followed on its own, so a joystick held by one finger and a button tapped by another both
// work. Presses go to the object under the finger when it goes down; a click is sent when the
// finger comes up over that same object; drags are sent while it moves.
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/core/KeptLists.h"
#include "platform/core/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Widget.h"

class UIButton;
class UIEventListener;

class Runtime;
class Widget;

struct UITouch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, bottom-left origin
    Vec2 pressPosition;  // where the finger went down
    Vec2 delta;          // movement in this frame, pixels
    Ref<GameObject> pressed;
};

class UIModule : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Interface;

    explicit UIModule(Runtime& rt);

    void OnInput() override;

    // A fresh hit test: the top-most active touchable interface object (an enabled UIBoxCollider,
    // or a widget with raycastTarget) under a screen point, or null.
    GameObject* HitTest(Vec2 screenPixels);
    // Everything touchable under the point, top-most first.
    std::vector<GameObject*> HitTestAll(Vec2 screenPixels);
    void HitTestInto(Vec2 screenPixels, std::vector<GameObject*>& out);
    // Whether the object under the point is interface (tagged "UI").
    bool IsOverInterface(Vec2 screenPixels);

    // The touch being dispatched, while a handler runs (else null).
    const UITouch* currentTouch() const { return current_; }
    // The object a finger pressed, while it is held.
    GameObject* PressedBy(int fingerId) const;
    const std::vector<UITouch>& touches() const { return touches_; }
    // Finger records visited by the last input moment's bookkeeping: in proportion to the
    // fingers and the frame's events, never their product.
    size_t bookkeepingSteps() const { return steps_; }

    // Fits every root and anchor to the screen now (done by itself when the screen changes).
    void ApplyLayout();
    // Recomputes the widgets' draw order from the hierarchy.
    void RefreshOrder();
    void RefreshOrderOncePerFrame();

    static constexpr const char* kInterfaceTag = "UI";

    // Scratch of the widget being drawn, emptied, kept from frame to frame (one widget at a
    // time: building a widget draws no other). The points list is emptied with it.
    WidgetMesh& BorrowMesh();
    std::vector<Vec3>& BorrowPoints() { return points_; }

    struct WidgetKey {
        Widget* widget;
        int panelDepth;
        size_t visit;
        size_t found;  // place in the list as found: the last tie-break
    };

private:
    struct Candidate {
        GameObject* object;
        int rank;       // draw rank of its widget (or the highest below it)
        size_t visit;   // hierarchy order
        int source;     // 0 collider, 1 widget
        Component* component;
        size_t found;   // place in the list as found: the last tie-break
    };
    void Collect(std::vector<Candidate>* candidates);
    enum class Signal { Press, Release, Click, Drag };
    // To the object's buttons, then its listeners.
    void Send(GameObject& target, Signal signal, Vec2 delta);
    // The same, with the touch readable through currentTouch() meanwhile.
    void Send(const UITouch& touch, GameObject& target, Signal signal);

    Runtime& rt_;
    std::vector<UITouch> touches_;
    size_t TouchOf(int fingerId) const;  // its place in touches_, or touches_.size()
    KeptLists<Ref<UIButton>> buttonLists_;  // Send, by depth
    KeptLists<Ref<UIEventListener>> listenerLists_;
    size_t steps_ = 0;
    void RemoveTouch(size_t at);

    const UITouch* current_ = nullptr;
    int screenW_ = -1, screenH_ = -1;
    uint64_t orderFrame_ = static_cast<uint64_t>(-1);

    // Kept and refilled, so the draw order, hit tests and finger bookkeeping allocate nothing
    // once the game has settled.
    std::vector<WidgetKey> widgetKeys_;
    std::vector<std::pair<GameObject*, size_t>> visited_;
    std::vector<Candidate> candidates_;
    std::vector<GameObject*> hits_;
    std::vector<int> knownFingers_;
    WidgetMesh mesh_;
    std::vector<Vec3> points_;
};
