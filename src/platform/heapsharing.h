#pragma once

// Lets every thread allocate from one heap. A program that does its work in phases on different threads (the
// command line probes its inputs on the main thread, then merges on a worker) would otherwise keep the first
// phase's freed memory in one heap while the next phase grows another, adding the two to its peak footprint.
// Call it before the threads that should share start. Does nothing where the C library has no such choice.
void shareOneHeapAcrossThreads();

// Makes the heap grow and shrink in steps of several megabytes instead of returning freed memory to the system
// at once. Saving a document reads each stream into a buffer and frees it again; with the default step, the C
// library hands that memory back and asks for it again around every stream, and a merge of scanned pages spends
// most of its time in the resulting page faults. Does nothing where the C library has no such setting.
void growHeapInLargeSteps();
