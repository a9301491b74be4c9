// Message boxes and questions. The suite's programs and libraries show every
// message through the installed MessageBoxes; a window program installs its
// Qt implementation, tests install a ScriptedMessageBoxes, and without either
// the terminal form writes to stderr (and asks on the terminal when it can).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace qel::platform {

// Button and icon flags, answers: the values the tools' callers already use.
namespace mb {
inline constexpr uint32_t Ok = 0x0;
inline constexpr uint32_t OkCancel = 0x1;
inline constexpr uint32_t YesNoCancel = 0x3;
inline constexpr uint32_t YesNo = 0x4;
inline constexpr uint32_t IconError = 0x10;
inline constexpr uint32_t IconQuestion = 0x20;
inline constexpr uint32_t IconWarning = 0x30;
inline constexpr uint32_t IconInformation = 0x40;
inline constexpr uint32_t DefaultButton2 = 0x100;
inline constexpr uint32_t DefaultButton3 = 0x200;
inline constexpr uint32_t ButtonMask = 0xF;
}  // namespace mb

enum Answer : int { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows text under caption with the buttons in flags; returns the answer.
    virtual int show(std::string_view text, std::string_view caption, uint32_t flags) = 0;
};

// The process-wide message boxes (the terminal form until one is installed).
MessageBoxes &messageBoxes();
// Installs boxes for the whole process; nullptr restores the terminal form.
// The caller keeps ownership and uninstalls before destroying them.
void installMessageBoxes(MessageBoxes *boxes);

// Shorthand for messageBoxes().show(...).
int showMessage(std::string_view text, std::string_view caption, uint32_t flags = mb::Ok);

// The answer a box gives when nobody can answer it: Ok for an Ok box, the
// second button when DefaultButton2 is set, the third (Cancel of a
// Yes/No/Cancel box) when DefaultButton3 is set, else the first button.
int defaultAnswer(uint32_t flags);

// Terminal form: writes "caption: text" to stderr; asks on the terminal when
// stdin is one, otherwise takes the default answer.
class TerminalMessageBoxes final : public MessageBoxes {
public:
    int show(std::string_view text, std::string_view caption, uint32_t flags) override;
};

// Test form: records every box and answers from a script (default answers
// once the script is used up). Thread-safe.
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        std::string text;
        std::string caption;
        uint32_t flags;
    };
    ScriptedMessageBoxes();  // installs itself
    ~ScriptedMessageBoxes() override;  // restores the terminal form
    void answerNext(int answer);
    std::vector<Shown> shown() const;
    int show(std::string_view text, std::string_view caption, uint32_t flags) override;

private:
    struct State;
    State *state_;
};

}  // namespace qel::platform
