// The simulated drive: records arrive at the read speed, no further ahead
// than the read-ahead buffer (but always the record waited for); opening
// reads the header and fills the buffer, or the whole file.
#include <gtest/gtest.h>

#include "simulated_drive.h"

namespace qel::player {
namespace {

// Records of 1000, 3000, 1000 and 5000 bytes.
const std::vector<uint64_t> kEnds = {1000, 4000, 5000, 10000};

TEST(SimulatedDrive, RecordsArriveAtTheReadSpeed) {
    SimulatedDrive drive(1000, 1 << 20, kEnds);        // 1000 bytes per second, a large buffer
    EXPECT_EQ(drive.open(200, false, false), 200000);  // the header alone
    drive.start(5000000);
    EXPECT_EQ(drive.arrival(0), 6000000);
    EXPECT_EQ(drive.arrival(3), 15000000);
    drive.consume(0, 9000000);             // used late: the drive read on meanwhile
    EXPECT_EQ(drive.arrival(1), 9000000);  // there already
    EXPECT_EQ(drive.arrival(3), 15000000);
}

TEST(SimulatedDrive, TheBufferLimitsReadingAheadButNeverTheRecordWaitedFor) {
    SimulatedDrive drive(1000, 2000, kEnds);
    EXPECT_EQ(drive.open(0, true, false), 2000000);  // filled with 2000 bytes
    drive.start(0);
    EXPECT_EQ(drive.arrival(0), 0);  // inside the fill
    // Frame 0 is used only at 10 s: the drive stopped at 2000 bytes (the
    // buffer full), so frame 1's last 2000 bytes start coming at 10 s.
    drive.consume(0, 10000000);
    EXPECT_EQ(drive.arrival(1), 12000000);
    drive.consume(1, 12000000);
    EXPECT_EQ(drive.arrival(2), 13000000);
    drive.consume(2, 20000000);
    // While frame 2 waited to be used the drive read up to 4000 + 2000 bytes.
    // Frame 3 (5000 bytes) is larger than the buffer; it is read all the same.
    EXPECT_EQ(drive.arrival(3), 24000000);
}

TEST(SimulatedDrive, PreloadReadsEverythingAtOpenAndNoLimitMeansNoWait) {
    SimulatedDrive preload(1000, 100, kEnds);
    EXPECT_EQ(preload.open(500, true, true), 10500000);
    preload.start(0);
    EXPECT_LE(preload.arrival(3), 0);

    SimulatedDrive unlimited(0, 100, kEnds);
    EXPECT_FALSE(unlimited.limited());
    EXPECT_EQ(unlimited.open(500, true, true), 0);
    unlimited.start(0);
    EXPECT_LE(unlimited.arrival(3), 0);
}

}  // namespace
}  // namespace qel::player
