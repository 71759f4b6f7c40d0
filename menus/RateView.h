#pragma once
// The rating prompt at the end of some visits: a small card asking a grown-up to rate the
// game, with "Rate" and "Later". "Rate" goes through the parental gate first and asks the
// store for its review dialog when the gate is passed; where there is no gate or no store
// (desktops) it just closes. So as not to nag, it shows on the 1st visit that reaches the end
// and then on every 3rd ("RateInterval" counts them); on the other visits it is gone before it
// is ever drawn.
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class RateView : public Behaviour {
public:
    Ref<GameObject> card;  // the card with its buttons: hidden while the gate asks

    static constexpr int kInterval = 3;
    static constexpr const char* kCounterKey = "RateInterval";

    static void Describe(Description<RateView>& d);

    // Counts this visit; true on the visits that show the prompt. The counter is kept between
    // 0 and kInterval - 1, so it never grows.
    static bool TakeTurn();

    void Rate();
    void Later();
    void Close();
    bool closed() const { return closed_; }
    // The parental gate it opened, while it asks.
    GameObject* gate() const { return gate_.get(); }

    void Awake() override;
    void Update() override;

private:
    void GatePassed();

    Ref<GameObject> gate_;
    bool waitingForGate_ = false;
    bool closed_ = false;
};
