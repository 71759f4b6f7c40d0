#pragma once
// Switches an object off while a renderer of its own is outside the camera's view (scenery
// that only a wide screen shows, with its animation). The marker moves under the shared
// "Visible Root" when it starts and keeps its place in the world; its name tells whether it
// is seen: "( 0 0 )   name" or "( -  - )   name".
#include <string>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class VisibleRange : public Behaviour {
public:
    Ref<GameObject> _Target;  // empty: the marker's parent when it starts
    std::string baseName;

    static constexpr const char* kRootName = "Visible Root";

    static void Describe(Description<VisibleRange>& d);
    // The shared parent of every marker (per world), made by the first marker that starts.
    static Transform* VisibleRoot();

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    bool Seen() const;
    void Show(bool visible);
};
