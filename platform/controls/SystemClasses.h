#pragma once
// The standard controls as system classes: registered with a null instance,
// so findClass and GetClassInfo answer them for any instance, with
// CS_GLOBALCLASS (a class registered again from their attributes stays global)
// and CS_DBLCLKS where the control takes double clicks.

#include "platform/core/StateRegistration.h"

namespace dzt::controls {

// Registers the classes that are not registered yet: the library's entry does
// it at attach, and the registration's reset after the window manager's reset
// has forgotten every class (no static constructor).
void registerSystemClasses();

} // namespace dzt::controls

extern const dzt::StateRegistration kSystemControlClassesState;
