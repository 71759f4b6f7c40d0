/*
 * Extends the base scene controller's description with one reference.
 */
#include "menus/Mgr_EXP.h"

#include "menus/SlideMachinePanel.h"

TOYCLAW_REGISTER(Mgr_EXP);

void Mgr_EXP::Describe(Description<Mgr_EXP>& d) {
    d.Base<MgrScene>();
    d.Field("m_slidePanel", &Mgr_EXP::m_slidePanel);
}
