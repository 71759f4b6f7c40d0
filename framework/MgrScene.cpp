/*
 * Registers each scene controller with App when it awakes.
 */
#include "framework/MgrScene.h"

#include "framework/App.h"

TOYCLAW_REGISTER(MgrScene);

void MgrScene::Awake() { App::RegisterScene(this); }
