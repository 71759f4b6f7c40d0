/*
 * Registers the component and names its four references; it carries data for a hint and runs no
 * logic itself.
 */
#include "menus/GuideFinger.h"

#include "platform/tween/TweenPosition.h"

TOYCLAW_REGISTER(GuideFinger);

void GuideFinger::Describe(Description<GuideFinger>& d) {
    d.Field("hand", &GuideFinger::hand);
    d.Field("depthTween", &GuideFinger::depthTween);
    d.Field("finger", &GuideFinger::finger);
    d.Field("fingerPoint", &GuideFinger::fingerPoint);
}
