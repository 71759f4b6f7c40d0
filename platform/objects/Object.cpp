/*
 * Gives each object a unique id and a shared life record that outlives it while others hold it.
 */
#include "platform/objects/Object.h"

#include "platform/core/RecyclingAllocator.h"

static uint64_t g_nextInstanceId = 1;

Object::Object() : life_(std::allocate_shared<ObjectLife>(RecyclingAllocator<ObjectLife>())), instanceId_(g_nextInstanceId++) { life_->object = this; }

// Remaining holders of the record now read null instead of a dangling pointer.
Object::~Object() { life_->object = nullptr; }
