// Switches that belong to one control or to a small set of them, read and
// written the same way in several dialogs.
#pragma once

#include <array>
#include <initializer_list>

#include "dialog_controls.h"
#include "switch_text.h"

namespace qel::launcher::dialogs {

// A field holding the value of a switch (GetSwitchStr; written " /x%s" when
// not empty).
struct FieldSwitch {
    int field;
    char letter;
    const char *fallback = "";
};
void ReadFields(DialogControls &controls, SwitchReader &switches,
                std::initializer_list<FieldSwitch> fields);
void WriteFields(const DialogControls &controls, SwitchWriter &switches,
                 std::initializer_list<FieldSwitch> fields);

// A check standing for a switch without a value (GetSwitch; " /x" when on).
struct CheckSwitch {
    int check;
    char letter;
};
void ReadChecks(DialogControls &controls, SwitchReader &switches,
                std::initializer_list<CheckSwitch> checks);
void WriteChecks(const DialogControls &controls, SwitchWriter &switches,
                 std::initializer_list<CheckSwitch> checks);

// Checks numbered 1, 2, ... in the order given: the one numbered number is
// turned on and the others off (none for a number outside the set).
void TurnOnNumbered(DialogControls &controls, std::initializer_list<int> checks, int64_t number);
// The number of the first check that is on, 0 when none is.
int FirstOnNumber(const DialogControls &controls, std::initializer_list<int> checks);

// Three options chosen by a switch's value 0 to 2 ("/d1"; another value
// leaves all three off); written as 1 or 2 when the second or the third is
// on, not at all for the first.
struct OptionSwitch {
    char letter;
    std::array<int, 3> options;
};
void ReadOptionIndexes(DialogControls &controls, SwitchReader &switches,
                       std::initializer_list<OptionSwitch> sets);
void WriteOptionIndexes(const DialogControls &controls, SwitchWriter &switches,
                        std::initializer_list<OptionSwitch> sets);

// Where a palette comes from: "/&" and a file's name selects the option
// "File:" with the name in the field, no "/&" the option "Input file".
struct PaletteSource {
    int inputOption;
    int fileOption;
    int field;
};
void ReadPaletteSource(DialogControls &controls, SwitchReader &switches,
                       const PaletteSource &source);
void WritePaletteSource(const DialogControls &controls, SwitchWriter &switches,
                        const PaletteSource &source);

// The older format's audio level: the level field shows it modulo 100, the
// check "Use Tavi Audio compression" stands for its hundreds; written as the
// number in the field (4 when it is empty) plus 100 when the check is on.
void ShowZarvelLevel(DialogControls &controls, int field, int taviAudio, int32_t level);
void WriteZarvelLevel(const DialogControls &controls, SwitchWriter &switches, int field,
                      int taviAudio);

// The four sample-format boxes: 8-bit/mono, 8-bit/stereo, 16-bit/mono,
// 16-bit/stereo.
using FormatBoxes = std::array<int, 4>;
// The compressors' reading of /b and /c: the 8-bit pair for 8 bits (or 0
// bits with channels given), the 16-bit pair for 16; stereo for 2 channels.
void ReadCompressorFormat(DialogControls &controls, SwitchReader &switches,
                          const FormatBoxes &boxes);
// The mixers' and converter's reading: box 1 for 8 bits, 3 for 16 (0
// otherwise), plus channels / 2.
void ReadConvertFormat(DialogControls &controls, SwitchReader &switches, const FormatBoxes &boxes);
// " /b8 /c1", " /b8 /c2", " /b16 /c1" or " /b16 /c2" for the first box on.
void WriteFormat(const DialogControls &controls, SwitchWriter &switches, const FormatBoxes &boxes);

}  // namespace qel::launcher::dialogs
