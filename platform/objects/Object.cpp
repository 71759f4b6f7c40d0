#include "platform/objects/Object.h"

static uint64_t g_nextInstanceId = 1;

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(g_nextInstanceId++) { life_->object = this; }

Object::~Object() { life_->object = nullptr; }
