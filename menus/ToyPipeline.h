#pragma once
// The showcase under a machine of the selection carousel: a little glass case with a few of
// the toys of the machine's kind that the player owns (the last one won first), loose on its
// cushion so that the carousel's area effector sloshes them when the panel moves. A kind
// with no toys shows its empty case with a sleepy "soon" cushion. A tap on the centred
// showcase opens the machine's album "collection_"+N; on another showcase it centres the
// machine above it.
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class SlideMachinePanel;
class ToyMachine;

class ToyPipeline : public Behaviour {
public:
    Ref<SlideMachinePanel> _slidePanel;
    Ref<ToyMachine> _machine;              // the machine above: its kind and number
    std::vector<Ref<Transform>> toyPoints;  // where the shown toys are dropped in, one each
    Ref<GameObject> emptyLook;             // shown while the case holds no toy
    float toyScale = 0.3f;
    float toyRadius = 0.36f;               // of a toy's round body in the case
    std::vector<std::string> shownToys;    // the toys in the case now

    static constexpr int kToysPerVariant = 3;
    static constexpr int kToysPerKind = 20;
    static constexpr float kOpenDelay = 0.5f;

    static void Describe(Description<ToyPipeline>& d);

    std::string AlbumName() const;
    // The owned toys of a kind to show, at most `count`: the last one won first, then the
    // others in album order. Only toys the content can make count.
    static std::vector<std::string> ToysToShow(const std::string& kind, size_t count);

    // Fills the case again from the save (the present box calls it after giving its toys).
    void ShowToys();
    void OnShowcaseClick();

    void Start() override;

private:
    void ClearToys();
    std::vector<Ref<GameObject>> toys_;
};
