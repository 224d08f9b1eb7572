// Spreading a group's block over its variables: one byte per value, variable after variable in
// the group's element order. It never reads past the block, whatever the members claim.
#pragma once

#include <cstddef>

#include "platform/core/WinTypes.h"

class CZARN_Group;

namespace zarn {

// Walks the group's elements from its first; a variable takes max(0, m_sValueCount) bytes from
// the running byte index. Bytes past nLength give no value: those values keep theirs, and the
// byte index still advances, so offsets follow the layout. With bRecordOffsets each variable's
// m_wGroupOffset is set to its first byte's index (its low 16 bits). A variable with linked
// controls then shows them its values ("All"); one without has nobody to tell. A member that
// is no variable takes no bytes. Returns the bytes the members take (which may exceed nLength).
//
// Without bRecordOffsets (the polling pass, the reloads) the group's member layout serves the
// variables that only store their values, so such a pass reads the layout's plain copies and
// writes the values' cells, never touching the variable objects; the result, the order of the
// controls' refreshes and where the group's walk ends are those of the walk itself.
std::size_t DistributeBlock(CZARN_Group& group, const BYTE* pBytes, std::size_t nLength, bool bRecordOffsets);

}  // namespace zarn
