// A stream over growable memory, for a host to save a control's data into and load it back:
// CreateStreamOnHGlobal in its null-handle form, the memory owned by the stream.
#pragma once

#include "platform/com/Stream.h"

// A global memory handle. This platform has no global memory: only the null handle is accepted.
struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

// A new, empty stream with one reference; the last Release frees it and its memory (the
// memory is always the stream's, so fDeleteOnRelease has no effect). A non-null hGlobal or a
// null ppstm gives E_INVALIDARG, E_OUTOFMEMORY when memory runs out; *ppstm is null then.
// The stream holds at most 4 GiB - 1 bytes; growing it beyond gives STG_E_MEDIUMFULL. Clone
// shares the bytes with its own position; Commit and Revert do nothing (there is no
// transaction); LockRegion and UnlockRegion give STG_E_INVALIDFUNCTION; Stat gives no name.
STDAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm);
