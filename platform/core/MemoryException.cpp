/*
 * Raises a new CMemoryException by value and never returns normally.
 */
#include "platform/core/MemoryException.h"

void AfxThrowMemoryException() {
    throw CMemoryException();
}
