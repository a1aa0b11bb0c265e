#pragma once

// Lets every thread allocate from one heap. A program that does its work in phases on different threads (the
// command line probes its inputs on the main thread, then merges on a worker) would otherwise keep the first
// phase's freed memory in one heap while the next phase grows another, adding the two to its peak footprint.
// Call it before the threads that should share start. Does nothing where the C library has no such choice.
void shareOneHeapAcrossThreads();
