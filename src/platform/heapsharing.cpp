#include "heapsharing.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void shareOneHeapAcrossThreads()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

void growHeapInLargeSteps()
{
#if defined(__GLIBC__)
    // 16 MB: a few times the largest stream buffers of common documents, small beside what a merge holds.
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}
