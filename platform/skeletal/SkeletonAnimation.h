#pragma once
// A skeletal character in the world: loads its skeleton by name, shows a skin, plays its
// default animation, advances its animation state every frame on the scaled clock, delivers
// the state's callbacks after the pose is updated, and draws its region attachments as
// textured quads (the World pass; SkeletonGraphic draws in the interface).
#include <memory>
#include <string>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/skeletal/AnimationState.h"

class SkeletonAnimation : public Renderer {
public:
    std::string skeletonName;
    std::string skin;           // "" or "default": only the default skin
    std::string animationName;  // played on track 0 at start
    bool loop = true;
    float timeScale = 1;
    float defaultMix = 0;  // crossfade seconds between animations on a track
    Color color = Color::White();

    static void Describe(Description<SkeletonAnimation>& d);

    // (Re)builds the skeleton and its state from skeletonName, skin and animationName;
    // false (logged) when the skeleton cannot be loaded. Keeps a built one unless overwrite.
    bool Initialize(bool overwrite = false);
    // Rebuilds with another skin.
    bool Initialize(const std::string& skinName);
    // Shows another skin on the live skeleton; false (logged) when there is none so named.
    bool SetSkin(const std::string& skinName);
    void SetSkinByName(std::string skinName) { SetSkin(skinName); }

    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    bool HasAnimation(const std::string& name) const;
    // Seconds; 0 (logged) when there is no such animation.
    float AnimationDuration(const std::string& name) const;

    bool valid() const { return skeleton_ != nullptr; }
    Skeleton* skeleton() { return skeleton_.get(); }
    AnimationState* state() { return state_.get(); }
    const SkeletonData* data() const { return data_.get(); }

    // Advances by dt seconds of game time, poses, then delivers callbacks (Update does this).
    void Tick(float dt);

    void Awake() override;
    void Update() override;
    void Submit(DrawList& list, const Camera& camera) override;
    Bounds2D WorldBounds() const override;

protected:
    virtual DrawPass pass() const { return DrawPass::World; }
    virtual int drawOrderBase() const { return sortingOrder; }
    // Drawn size of one skeleton unit.
    virtual float unitScale() const { return 1; }

private:
    struct Quad {
        Vec2 corners[4];
        Vec2 uvMin, uvMax;
        TextureId texture;
        Color color;
    };
    void BuildQuads(std::vector<Quad>& out, bool needTextures) const;
    mutable std::vector<Quad> quads_;  // reused by every frame's bounds and drawing
    // What each slot's attachment found among the sprites, kept while the slot shows the same
    // attachment and the sprites stay the same.
    struct SlotLook {
        const RegionAttachment* attachment = nullptr;
        int generation = -1;
        bool found = false;
        TextureId texture = 0;
        Vec2 uvMin{0, 0}, uvMax{1, 1}, worldSize{0, 0};
        float cs = 1, sn = 0;  // of the attachment's rotation
    };
    mutable std::vector<SlotLook> looks_;
    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};
