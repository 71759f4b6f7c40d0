#pragma once
// One character's pose of a skeleton: bones with their local values and world transforms
// (in skeleton space: the object's transform places the whole), slots with colour and shown
// attachment, the draw order and the skin.
#include <memory>
#include <string>
#include <vector>

#include "platform/skeletal/SkeletonData.h"

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform: world = (a*x + b*y + worldX, c*x + d*y + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    Vec2 LocalToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
    float worldRotation() const;  // degrees
    Vec2 worldScale() const;
};

struct Slot {
    const SlotData* data = nullptr;
    Color color;
    std::string attachmentName;
    const RegionAttachment* attachment = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    Bone* FindBone(const std::string& name);
    Slot* FindSlot(const std::string& name);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    void UpdateWorldTransform();

    // Attachments come from the skin, then from "default". False (skin unchanged) when the
    // skeleton has no such skin; "" means only the default skin.
    bool SetSkin(const std::string& name);
    const std::string& skinName() const { return skinName_; }
    const RegionAttachment* GetAttachment(int slot, const std::string& name) const;
    // Shows an attachment on a slot ("" hides it); unknown names hide it too.
    void SetAttachment(int slot, const std::string& name);

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const SkinData* skin_ = nullptr;
    std::string skinName_;
};
