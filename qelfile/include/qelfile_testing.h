// Test-only controls of the file layer's operating-system calls. They act on
// every handle of the process (of the library copy the caller links) and have
// no effect until a test sets them.
#pragma once

#include <cstdint>

namespace qel::file::testing {

// From now on, writes of every handle in the process transfer `bytes` more
// bytes in total and then nothing (a short write, as on a full disk).
void failWritesAfter(uint64_t bytes);

// Operating-system write calls made since the last clearWriteFaults or
// clearFaults: run a job once to count them, then fail each in turn.
uint64_t writeCalls();

// The write call number `call` from now on (0 = the next one) transfers at
// most keepBytes (a short write). With diskStaysFull every later write
// transfers nothing; without it later writes work again (a passing fault).
void failWriteCall(uint64_t call, uint32_t keepBytes = 0, bool diskStaysFull = true);

// Ends the write faults above and restarts the write-call count.
void clearWriteFaults();

// Reads of every handle deliver `bytes` more bytes in total and then nothing,
// as if every file ended there (a read error).
void failReadsAfter(uint64_t bytes);

// Whole-file operations that can be made to fail.
enum class Operation {
    Create,  // creating or emptying a file
    Open,    // opening an existing file (also for qelfilesize)
    Commit,  // committing written data to the disk
    Erase,   // deleting a file (fails as "other failure", not "not found")
    Rename,  // renaming a file
};

// The operation fails from its call number `call` on (0 = the next one),
// until clearFaults.
void failOperation(Operation operation, uint64_t call = 0);

// Handles opened or created from now on get buffers of at most `bytes`
// bytes (0: as asked), so that a writer's data reaches the disk in many
// small writes, each of which a test can fail.
void capBuffers(uint32_t bytes);

// Ends every fault and cap of this header and restarts the counts.
void clearFaults();

}  // namespace qel::file::testing
