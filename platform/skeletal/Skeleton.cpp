/*
 * Holds one skeleton's pose: resets bones and slots to their setup values, finds attachments by
 * name through the skin, and turns local bone values into transforms in skeleton space. Bones and
 * slots have the same indices as in the shared data and point into it, so data_ must live as long
 * as they do. Changes to local values reach the world transforms only when UpdateWorldTransform is
 * called.
 */
#include "platform/skeletal/Skeleton.h"

#include <cmath>

// (a, c) is the direction of the bone's x axis: a = 0, c = 1 gives 90 degrees.
float Bone::worldRotation() const { return std::atan2(c, a) * kRad2Deg; }
Vec2 Bone::worldScale() const { return {std::sqrt(a * a + c * c), std::sqrt(b * b + d * d)}; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    for (auto& b : data_->bones) {
        Bone bone;
        bone.data = &b;
        bone.parent = b.parent;
        bones_.push_back(bone);
    }
    for (auto& s : data_->slots) {
        Slot slot;
        slot.data = &s;
        slots_.push_back(slot);
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(const std::string& name) {
    int i = data_->FindSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (auto& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

// Also undoes attachments, colours and an order set by code.
void Skeleton::SetSlotsToSetupPose() {
    drawOrder_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        drawOrder_.push_back(static_cast<int>(i));
        slots_[i].color = slots_[i].data->color;
        SetAttachment(static_cast<int>(i), slots_[i].data->attachment);
    }
}

void Skeleton::UpdateWorldTransform() {
    // Parents come before children in the data, so one pass suffices.
    for (auto& b : bones_) {
        float r = b.rotation * kDeg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
        if (b.parent < 0) {
            b.a = la; b.b = lb; b.c = lc; b.d = ld;
            b.worldX = b.x;
            b.worldY = b.y;
            continue;
        }
        const Bone& p = bones_[static_cast<size_t>(b.parent)];
        // A parent turned by 90 degrees at (5, 0) has a = 0, b = -1, c = 1, d = 0, so a child at
        // local (2, 0) lands at (5, 2).
        b.worldX = p.a * b.x + p.b * b.y + p.worldX;
        b.worldY = p.c * b.x + p.d * b.y + p.worldY;
        b.a = p.a * la + p.b * lc;
        b.b = p.a * lb + p.b * ld;
        b.c = p.c * la + p.d * lc;
        b.d = p.c * lb + p.d * ld;
    }
}

bool Skeleton::SetSkin(const std::string& name) {
    const SkinData* s = nullptr;
    if (!name.empty() && name != "default") {
        s = data_->FindSkin(name);
        // Nothing has been changed yet, so a failed call keeps the old skin and its attachments.
        if (!s) return false;
    }
    skin_ = s;
    skinName_ = name.empty() ? "default" : name;
    // Slots keep showing the attachment of the same name, now from the new skin.
    for (size_t i = 0; i < slots_.size(); ++i) SetAttachment(static_cast<int>(i), slots_[i].attachmentName);
    return true;
}

const RegionAttachment* Skeleton::GetAttachment(int slot, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (auto* a = skin_->Find(slot, name)) return a;
    if (auto* d = data_->defaultSkin()) return d->Find(slot, name);
    return nullptr;
}

void Skeleton::SetAttachment(int slot, const std::string& name) {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    // The name is kept even if no attachment is found, so a later SetSkin can show it from a skin
    // that has it.
    s.attachmentName = name;
    s.attachment = GetAttachment(slot, name);
}
