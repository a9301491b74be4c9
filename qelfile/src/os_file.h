// Every operating-system call of the file layer goes through here, so tests
// can make them fail at chosen points (qelfile_testing.h).
#pragma once

#include <cstdint>
#include <ctime>

namespace qel::file::os {

// Occupied: the target name is taken by something that cannot be replaced.
enum class Outcome { Done, NotFound, Failed, Occupied };

// Opens an existing file; -1 on failure.
int openExisting(const char *name, bool forWriting);
// Creates the file, or empties an existing one, for reading and writing; -1 on
// failure. The descriptor holds an exclusive advisory lock, so a second
// creator of the same file fails while the first keeps it open.
int createEmpty(const char *name);
void close(int fd);

// Bytes transferred; fewer than asked at the end of the file or on failure.
uint32_t read(int fd, void *dest, uint32_t count);
uint32_t write(int fd, const void *src, uint32_t count);
bool seek(int fd, uint32_t position);
// Length of the file, or -1.
int64_t size(int fd);
// Commits written data to the disk.
bool commit(int fd);

bool lastWriteTime(int fd, timespec &time);
bool setTimes(int fd, const timespec &time);

// The buffer size a new handle gets for the size asked (tests may cap it).
uint32_t bufferSizeFor(uint32_t requested);

Outcome erase(const char *name);
// Renames without replacing an existing newName.
Outcome rename(const char *existingName, const char *newName);
// Renames, replacing a file under newName in one step.
Outcome replace(const char *existingName, const char *newName);

}  // namespace qel::file::os
