/*
 * Helpers that move values between dialog controls and player or tool switches. Each Read helper
 * fills controls from a SwitchReader, and its Write partner emits switches from the same controls.
 * Several pairs pack a group of controls into one number or letter pair: option sets, numbered
 * checks, format boxes, the palette source and the Zarvel level.
 */
#include "switch_controls.h"

namespace qel::launcher::dialogs {

void ReadFields(DialogControls &controls, SwitchReader &switches,
                std::initializer_list<FieldSwitch> fields) {
    for (const FieldSwitch &f : fields)
        controls.SetText(f.field, switches.Text(f.letter, f.fallback));
}

void WriteFields(const DialogControls &controls, SwitchWriter &switches,
                 std::initializer_list<FieldSwitch> fields) {
    for (const FieldSwitch &f : fields) switches.Text(f.letter, controls.Trimmed(f.field));
}

void ReadChecks(DialogControls &controls, SwitchReader &switches,
                std::initializer_list<CheckSwitch> checks) {
    for (const CheckSwitch &c : checks) controls.SetOn(c.check, switches.Flag(c.letter));
}

void WriteChecks(const DialogControls &controls, SwitchWriter &switches,
                 std::initializer_list<CheckSwitch> checks) {
    for (const CheckSwitch &c : checks) switches.Flag(c.letter, controls.IsOn(c.check));
}

void TurnOnNumbered(DialogControls &controls, std::initializer_list<int> checks, int64_t number) {
    int64_t n = 1;
    // Only the check whose 1-based position equals number turns on, and the rest turn off. A
    // number of 0 or one past the list turns all of them off.
    for (int id : checks) controls.SetOn(id, n++ == number);
}

// Returns the 1-based position of the first check that is on, or 0 when none is.
int FirstOnNumber(const DialogControls &controls, std::initializer_list<int> checks) {
    int n = 1;
    for (int id : checks) {
        if (controls.IsOn(id)) return n;
        ++n;
    }
    return 0;
}

void ReadOptionIndexes(DialogControls &controls, SwitchReader &switches,
                       std::initializer_list<OptionSwitch> sets) {
    for (const OptionSwitch &set : sets) {
        const int32_t index = switches.Number(set.letter, 0);
        // An index from 0 to 2 picks one option. Any other value turns all three off, and a
        // missing switch turns on options[0].
        for (int i = 0; i < 3; ++i) controls.SetOn(set.options[size_t(i)], i == index);
    }
}

void WriteOptionIndexes(const DialogControls &controls, SwitchWriter &switches,
                        std::initializer_list<OptionSwitch> sets) {
    for (const OptionSwitch &set : sets) {
        // options[0] writes nothing, because a missing switch reads back as index 0.
        if (controls.IsOn(set.options[1]))
            switches.Always(set.letter, "1");
        else if (controls.IsOn(set.options[2]))
            switches.Always(set.letter, "2");
    }
}

void ReadPaletteSource(DialogControls &controls, SwitchReader &switches,
                       const PaletteSource &source) {
    // A blank or missing "/&" selects the input option; any name selects the file option and fills
    // the field.
    const std::string name = TrimmedText(switches.Text('&'));
    controls.SetText(source.field, name);
    controls.SetOn(name.empty() ? source.inputOption : source.fileOption, true);
}

void WritePaletteSource(const DialogControls &controls, SwitchWriter &switches,
                        const PaletteSource &source) {
    if (controls.IsOn(source.fileOption)) switches.Always('&', controls.Trimmed(source.field));
}

void ShowZarvelLevel(DialogControls &controls, int field, int taviAudio, int32_t level) {
    // A level of 103 turns Tavi Audio on and shows "3".
    controls.SetOn(taviAudio, level / 100 != 0);
    controls.SetText(field, std::to_string(level % 100));
}

void WriteZarvelLevel(const DialogControls &controls, SwitchWriter &switches, int field,
                      int taviAudio) {
    // A field of 3 with the check on is written as "/l103"; ShowZarvelLevel splits it back.
    const int64_t level =
        int64_t(NumberIn(controls.Text(field), 4)) + (controls.IsOn(taviAudio) ? 100 : 0);
    switches.Always('L', std::to_string(level));
}

void ReadCompressorFormat(DialogControls &controls, SwitchReader &switches,
                          const FormatBoxes &boxes) {
    const int32_t bits = switches.Number('B', 0);
    const int32_t channels = switches.Number('C', 0);
    int box = -1;
    // "/b8", or no "/b" with some "/c", selects 8-bit and "/b16" selects 16-bit; "/c2" then moves
    // one box on to stereo. "/c2" without "/b" gives box 1 (8-bit/stereo), and "/b24" checks none.
    if (bits == 8 || (bits == 0 && channels != 0))
        box = 0;
    else if (bits == 16)
        box = 2;
    if (box >= 0 && channels == 2) ++box;
    for (int i = 0; i < 4; ++i) controls.SetOn(boxes[size_t(i)], i == box);
}

void ReadConvertFormat(DialogControls &controls, SwitchReader &switches, const FormatBoxes &boxes) {
    const int32_t bits = switches.Number('B', 0);
    const int32_t channels = switches.Number('C', 0);
    // 8-bit gives 1 and 16-bit gives 3, plus channels / 2. "/b16 /c2" gives 4 (16-bit/stereo);
    // "/c2" alone gives 1. A negative channel count becomes huge as unsigned, so no box is
    // checked.
    const int64_t number = (bits == 8 ? 1 : bits == 16 ? 3 : 0) + int64_t(uint32_t(channels) / 2);
    TurnOnNumbered(controls, {boxes[0], boxes[1], boxes[2], boxes[3]}, number);
}

void WriteFormat(const DialogControls &controls, SwitchWriter &switches, const FormatBoxes &boxes) {
    const int first = FirstOnNumber(controls, {boxes[0], boxes[1], boxes[2], boxes[3]});
    if (first == 0) return;
    // Boxes 1 and 2 are 8-bit, and odd boxes are mono. Box 4 writes "/b16 /c2".
    switches.Always('B', first <= 2 ? "8" : "16");
    switches.Always('C', first % 2 == 1 ? "1" : "2");
}

}  // namespace qel::launcher::dialogs
