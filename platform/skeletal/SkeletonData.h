#pragma once
// A skeleton as loaded from Resources/Animations/NAME.json (the format is in FORMAT.md):
// bones, slots, region attachments in skins, events and animations made of timelines.
// Shared, read-only, between every character that shows it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone; parents come before their children
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; "" for none
    Color color = Color::White();
};

struct RegionAttachment {
    std::string name;
    std::string sprite;  // atlas sprite; defaults to the attachment's name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 0, height = 0;  // skeleton units; 0: the sprite's own world size
    Color color = Color::White();
};

struct SkinData {
    std::string name;
    // slot index -> attachment name -> attachment
    std::map<int, std::map<std::string, RegionAttachment>> attachments;
    const RegionAttachment* Find(int slot, const std::string& name) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// How a key eases towards the next one.
struct Curve {
    enum Kind { Linear, Stepped, Bezier } kind = Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    float Apply(float t) const;  // 0..1 of the way in time -> 0..1 of the way in value
};

struct FloatKey {
    float time = 0;
    float a = 0, b = 0;  // angle; or x, y
    Curve curve;
};
struct ColorKey {
    float time = 0;
    Color color;
    Curve curve;
};
struct AttachmentKey {
    float time = 0;
    std::string name;  // "" hides the slot
};
struct DrawOrderKey {
    float time = 0;
    std::vector<int> order;  // slot indices back to front; empty: the setup order
};
struct EventKey {
    float time = 0;
    int event = 0;  // index into SkeletonData::events
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct BoneTimelines {
    int bone = 0;
    std::vector<FloatKey> rotate, translate, scale;
};
struct SlotTimelines {
    int slot = 0;
    std::vector<ColorKey> color;
    std::vector<AttachmentKey> attachment;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // the last key's time
    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;
    std::vector<DrawOrderKey> drawOrder;
    std::vector<EventKey> events;  // sorted by time
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;  // "default" first when present
    std::vector<EventData> events;
    std::vector<AnimationData> animations;

    // Reads the JSON text of file `label`; null and an error naming the file and the path
    // inside it ("claw.json: animations/idle/bones/arm/rotate[1]/time: ...") when malformed.
    static std::shared_ptr<SkeletonData> Parse(const std::string& text, const std::string& label, std::string& error);

    int FindBone(const std::string& n) const;
    int FindSlot(const std::string& n) const;
    const SkinData* FindSkin(const std::string& n) const;
    const AnimationData* FindAnimation(const std::string& n) const;
    const SkinData* defaultSkin() const { return FindSkin("default"); }
};
