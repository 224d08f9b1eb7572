// The process's dialog templates by id. The modules that own dialogs register their templates from
// static initialisers, the way they register their window messages; the platform knows none of
// them itself.
#pragma once

#include "platform/core/WinTypes.h"
#include "platform/dialogs/DialogTemplate.h"

namespace zplat {

// Keeps a copy of the template under its id; a later registration of the same id replaces it (a
// module loaded again registers its templates again). Always true, so that a static initialiser
// can hold the result. Usable from static initialisers of any module, from any thread.
bool RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
// A copy of the template registered under the id; false when there is none.
bool FindDialogTemplate(UINT nId, DialogTemplate& rTemplate);

}  // namespace zplat
