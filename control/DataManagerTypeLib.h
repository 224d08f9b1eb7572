// The data manager's type library, ZARN_DATAMANAGERLib 1.0: the hidden dispatch interface, the
// event interface and the control's coclass. The module's "TYPELIB" resource 1 is this model.
#pragma once

#include "platform/com/TypeLibModel.h"

const zplat::TypeLibModel& DataManagerTypeLib();
