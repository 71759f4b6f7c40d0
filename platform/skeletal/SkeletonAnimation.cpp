/*
 * A component that plays one skeleton's animations and draws it. Initialize builds the data, pose
 * and animation state together; Tick then advances time, poses the bones and delivers callbacks.
 * Submit and WorldBounds both get their corners from BuildQuads, and both refill the shared quads_
 * list, so its contents last only until the next of these calls. Without a skeleton, nothing is
 * played or drawn.
 */
#include "platform/skeletal/SkeletonAnimation.h"

#include <cmath>

#include "platform/Runtime.h"
#include "platform/render/LocalToWorld.h"
#include "platform/skeletal/SkeletonCache.h"
#include "platform/ui/SpriteFrames.h"

TOYCLAW_REGISTER(SkeletonAnimation);

// The strings are the names that scene and template files use for fields and event calls, so
// renaming one breaks files that hold it.
void SkeletonAnimation::Describe(Description<SkeletonAnimation>& d) {
    d.Field("skeletonName", &SkeletonAnimation::skeletonName).Names(AssetKind::Skeleton);
    d.Field("skin", &SkeletonAnimation::skin).Names(AssetKind::Skin);
    d.Field("animationName", &SkeletonAnimation::animationName).Names(AssetKind::Animation);
    d.Field("loop", &SkeletonAnimation::loop);
    d.Field("timeScale", &SkeletonAnimation::timeScale);
    d.Field("defaultMix", &SkeletonAnimation::defaultMix);
    d.Field("color", &SkeletonAnimation::color);
    d.Field("sortingLayer", &SkeletonAnimation::sortingLayer);
    d.Field("sortingOrder", &SkeletonAnimation::sortingOrder);
    d.Operation("SetSkin", &SkeletonAnimation::SetSkinByName);
}

// With overwrite false an existing skeleton is kept as it is. Otherwise everything is dropped
// first, so a failure leaves the component without a skeleton rather than with the old one.
bool SkeletonAnimation::Initialize(bool overwrite) {
    if (skeleton_ && !overwrite) return true;
    skeleton_.reset();
    state_.reset();
    data_.reset();
    looks_.clear();  // the old attachments may go with their skeleton
    if (skeletonName.empty()) return false;
    data_ = runtime().Module<SkeletonCache>().Get(skeletonName);
    if (!data_) return false;  // the cache logged why
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    state_->defaultMix = 0;  // the first animation has nothing to fade from
    // An unknown skin is logged by SetSkin and the default one is shown; the skin field keeps the
    // name it had.
    if (!skin.empty() && !SetSkin(skin)) skeleton_->SetSkin("");
    if (!animationName.empty()) SetAnimation(0, animationName, loop);
    state_->defaultMix = defaultMix;
    // Poses the skeleton at once, so it can be drawn before the first Tick. The Start callback
    // stays waiting until that Tick, which lets handlers be attached after Initialize.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    return true;
}

bool SkeletonAnimation::Initialize(const std::string& skinName) {
    skin = skinName;
    // A full rebuild: tracks, queues and handlers set on the old state are lost, and animationName
    // starts again.
    return Initialize(true);
}

bool SkeletonAnimation::SetSkin(const std::string& skinName) {
    if (!skeleton_) return false;
    if (!skeleton_->SetSkin(skinName)) {
        runtime().log().Error("skeleton " + skeletonName + " has no skin " + skinName);
        return false;
    }
    // Stored only on success, so a later rebuild does not pick up a name that failed.
    skin = skinName;
    return true;
}

// Null means either that there is no skeleton, which is not logged, or that the name is unknown,
// which is.
std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loopIt) {
    if (!state_) return nullptr;
    auto e = state_->SetAnimation(track, name, loopIt);
    if (!e) runtime().log().Error("skeleton " + skeletonName + " has no animation " + name);
    return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loopIt, float delay) {
    if (!state_) return nullptr;
    auto e = state_->AddAnimation(track, name, loopIt, delay);
    if (!e) runtime().log().Error("skeleton " + skeletonName + " has no animation " + name);
    return e;
}

void SkeletonAnimation::ClearTrack(int track) {
    if (state_) state_->ClearTrack(track);
}

void SkeletonAnimation::ClearTracks() {
    if (state_) state_->ClearTracks();
}

bool SkeletonAnimation::HasAnimation(const std::string& name) const { return data_ && data_->FindAnimation(name); }

float SkeletonAnimation::AnimationDuration(const std::string& name) const {
    const AnimationData* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a) {
        runtime().log().Error("skeleton " + skeletonName + " has no animation " + name);
        return 0;
    }
    return a->duration;
}

void SkeletonAnimation::Tick(float dt) {
    if (!state_) return;
    // Copied each time, so a change to the field affects crossfades from this step on.
    state_->defaultMix = defaultMix;
    state_->Update(dt * timeScale);
    // The pose is taken before callbacks run, so an animation started by one first shows in the
    // next Tick.
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    // The safe point: the pose is complete, callbacks may start other animations.
    state_->DeliverCallbacks();
}

void SkeletonAnimation::Awake() { Initialize(false); }

void SkeletonAnimation::Update() { Tick(runtime().clock().deltaTime()); }

void SkeletonAnimation::BuildQuads(std::vector<Quad>& out, bool needTextures) const {
    if (!skeleton_) return;
    auto& frames = runtime().Module<SpriteFrames>();
    int generation = frames.generation();
    LocalToWorld place = LocalToWorld::Of(transform());
    float k = unitScale();
    const auto& bones = skeleton_->bones();
    const auto& slots = skeleton_->slots();
    // Indexed by slot, not by draw position, so a changed draw order keeps the entries valid.
    if (looks_.size() < slots.size()) looks_.resize(slots.size());
    for (int si : skeleton_->drawOrder()) {
        const Slot& slot = slots[static_cast<size_t>(si)];
        const RegionAttachment* att = slot.attachment;
        if (!att) continue;
        SlotLook& look = looks_[static_cast<size_t>(si)];
        // The sprite lookup and the rotation's sine and cosine are kept until the slot shows
        // another attachment or the frames' generation changes. A failed lookup is kept too. A
        // negative generation turns this off and looks up each time.
        if (look.attachment != att || look.generation != generation || generation < 0) {
            SpriteFrame f;
            look.attachment = att;
            look.generation = generation;
            look.found = frames.Find(att->sprite, f);
            look.texture = look.found ? f.texture : 0;
            look.uvMin = f.uvMin;
            look.uvMax = f.uvMax;
            look.worldSize = f.worldSize();
            float r = att->rotation * kDeg2Rad;
            look.cs = std::cos(r);
            look.sn = std::sin(r);
        }
        // Bounds need no picture, so with needTextures false the quad is made from the
        // attachment's own size.
        if (!look.found && needTextures) continue;
        Vec2 size{att->width, att->height};
        // If either side is missing, both come from the sprite: 40 by 0 does not keep the 40.
        if ((size.x <= 0 || size.y <= 0) && look.found) size = look.worldSize;
        Quad q;
        q.texture = look.texture;
        q.uvMin = look.uvMin;
        q.uvMax = look.uvMax;
        q.color = color * slot.color * att->color;
        const Bone& bone = bones[static_cast<size_t>(slot.data->bone)];
        float cs = look.cs, sn = look.sn;
        // Corners run from bottom left counter-clockwise; Submit pairs its uvs with them by index.
        Vec2 local[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (int i = 0; i < 4; ++i) {
            Vec2 p{local[i].x * size.x * att->scaleX, local[i].y * size.y * att->scaleY};
            // Scale, then rotation, then offset. For a 2 by 1 attachment turned by 90 degrees at
            // (3, 0), the corner (1, -0.5) lands at (3.5, 1) in the bone's space.
            p = {p.x * cs - p.y * sn + att->x, p.x * sn + p.y * cs + att->y};
            // From the bone to skeleton space, then scaled to world units, then placed by the
            // object's transform.
            q.corners[i] = place(bone.LocalToWorld(p) * k);
        }
        out.push_back(q);
    }
}

void SkeletonAnimation::Submit(DrawList& list, const Camera&) {
    std::vector<Quad>& quads = quads_;
    quads.clear();
    BuildQuads(quads, true);
    float z = transform().position().z;
    // Neighbours in draw order that share a picture go out as one command, filled in place.
    DrawCommand* cmd = nullptr;
    for (size_t at = 0; at < quads.size(); ++at) {
        const Quad& q = quads[at];
        // Must come before the transparency check. A transparent quad with another texture also
        // ends the run, as it does in the count below, so a command holds exactly the quads it was
        // sized for.
        if (cmd && cmd->texture != q.texture) cmd = nullptr;
        if (q.color.a <= 0) continue;
        if (!cmd) {
            size_t shown = 0;  // the quads this command will hold
            for (size_t i = at; i < quads.size() && quads[i].texture == q.texture; ++i)
                shown += quads[i].color.a > 0 ? 1 : 0;
            // Three visible quads ask for 12 vertices and 18 indices. The pointer is not used
            // after another Add, since cmd is null whenever this line is reached.
            cmd = &list.Add(shown * 4, shown * 6);
            cmd->pass = pass();
            cmd->layer = sortingLayer;
            cmd->order = drawOrderBase();
            cmd->depth = z;
            cmd->texture = q.texture;
        }
        // The corners as a quad: uv y runs down the picture, world y up.
        int base = static_cast<int>(cmd->vertices.size());
        cmd->vertices.push_back({q.corners[0], {q.uvMin.x, q.uvMax.y}, q.color});
        cmd->vertices.push_back({q.corners[1], {q.uvMax.x, q.uvMax.y}, q.color});
        cmd->vertices.push_back({q.corners[2], {q.uvMax.x, q.uvMin.y}, q.color});
        cmd->vertices.push_back({q.corners[3], {q.uvMin.x, q.uvMin.y}, q.color});
        // Two triangles sharing the diagonal from corner 0 to corner 2; the second quad of a
        // command has base 4 and gives 4, 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) cmd->indices.push_back(base + i);
    }
}

// Fully transparent quads and those whose sprite was not found count too; with no quads the result
// is a default Bounds2D.
Bounds2D SkeletonAnimation::WorldBounds() const {
    std::vector<Quad>& quads = quads_;
    quads.clear();
    BuildQuads(quads, false);
    Bounds2D b;
    for (auto& q : quads)
        for (auto& c : q.corners) Encapsulate(b, c);
    return b;
}
