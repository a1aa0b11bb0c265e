/*
 * Reports whether the build checks for leaks under a sanitizer, and otherwise lets the process end
 * through _Exit after flushing its stdio streams.
 */
#include "processend.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELLUMO_CHECKS_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer) || __has_feature(memory_sanitizer) ||            \
    __has_feature(thread_sanitizer)
#define VELLUMO_CHECKS_LEAKS 1
#endif
#endif

bool processMayEndWithoutCleanup()
{
#if defined(VELLUMO_CHECKS_LEAKS)
    return false;
#else
    return true;
#endif
}

void endProcessWithoutCleanup(int status)
{
    // A null argument flushes every open output stream, since _Exit need not write their buffers.
    std::fflush(nullptr);
    std::_Exit(status);
}
