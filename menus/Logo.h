#pragma once
// The logo scene: it stays `delay` seconds, or until a key or a touch once its first 0.3 s
// have passed, then moves to the title.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class Logo : public Behaviour {
public:
    float delay = 8;

    static constexpr float kSkipAfter = 0.3f;

    static void Describe(Description<Logo>& d);
    void Start() override;
    void Update() override;
    void GoToTitle();
    bool skipAllowed() const { return skipAllowed_; }

private:
    bool skipAllowed_ = false;
};
