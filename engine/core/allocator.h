#pragma once
// Process-wide settings of the C allocator, made once at the start of a program.

namespace snip {

/// Blocks of 64 KiB and more (a hair mesh's lists, a collider's tree) are mapped from the system
/// and given back when freed, and free memory at the top of the heap goes back from 128 KiB on.
/// A level's client is freed when it leaves; without this the allocator keeps the pages of the
/// biggest client so far (its threshold for mapped blocks grows with every big block freed) and
/// the process stays at that size. Call first thing in main; a no-op off glibc.
void TuneAllocator();

}  // namespace snip
