/*
 * Routes message boxes through an installed MessageBoxes held in an atomic pointer, falling back
 * to the terminal form. defaultAnswer works out the default button's answer from the flags. The
 * terminal form prints to stderr and asks on stdin only when stdin is a terminal.
 * ScriptedMessageBoxes records each box shown and replies with queued answers, falling back to the
 * default answer.
 */
#include "platform/messages.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace qel::platform {

namespace {
TerminalMessageBoxes terminalBoxes;
std::atomic<MessageBoxes *> installed{nullptr};
}  // namespace

MessageBoxes &messageBoxes() {
    MessageBoxes *boxes = installed.load();
    return boxes ? *boxes : terminalBoxes;
}

void installMessageBoxes(MessageBoxes *boxes) { installed.store(boxes); }

int showMessage(std::string_view text, std::string_view caption, uint32_t flags) {
    return messageBoxes().show(text, caption, flags);
}

// YesNoCancel with DefaultButton3 always gives Cancel, whatever DefaultButton2 says; every
// unlisted button set gives OK.
int defaultAnswer(uint32_t flags) {
    const bool second = (flags & mb::DefaultButton2) != 0;
    switch (flags & mb::ButtonMask) {
    case mb::OkCancel: return second ? AnswerCancel : AnswerOk;
    case mb::YesNo: return second ? AnswerNo : AnswerYes;
    case mb::YesNoCancel:
        if (flags & mb::DefaultButton3) return AnswerCancel;
        return second ? AnswerNo : AnswerYes;
    default: return AnswerOk;
    }
}

int TerminalMessageBoxes::show(std::string_view text, std::string_view caption, uint32_t flags) {
    // The static mutex serialises prompts from different threads so that their lines do not
    // interleave.
    static std::mutex lock;
    std::lock_guard guard(lock);
    std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()),
                 text.data());
    const uint32_t buttons = flags & mb::ButtonMask;
    // OK-only boxes, and input that is not a terminal, return the default answer without
    // prompting.
    if (buttons == mb::Ok || !isatty(STDIN_FILENO)) return defaultAnswer(flags);
    const char *prompt = buttons == mb::OkCancel ? "[o]k / [c]ancel? "
                         : buttons == mb::YesNo  ? "[y]es / [n]o? "
                                                 : "[y]es / [n]o / [c]ancel? ";
    for (;;) {
        std::fputs(prompt, stderr);
        std::string line;
        if (!std::getline(std::cin, line)) return defaultAnswer(flags);
        // OR-ing with 0x20 lowers ASCII letters, so "Yes" and "yes" both give 'y'.
        const char c = line.empty() ? '\0' : char(line[0] | 0x20);
        // An empty line, like end of input, chooses the default button.
        if (line.empty()) return defaultAnswer(flags);
        if (buttons == mb::OkCancel && c == 'o') return AnswerOk;
        if (buttons != mb::OkCancel && c == 'y') return AnswerYes;
        if (buttons != mb::OkCancel && c == 'n') return AnswerNo;
        // Any other reply, or a letter that does not belong to this button set, prompts again.
        if (buttons != mb::YesNo && c == 'c') return AnswerCancel;
    }
}

struct ScriptedMessageBoxes::State {
    mutable std::mutex lock;
    std::deque<int> answers;
    std::vector<Shown> shown;
};

ScriptedMessageBoxes::ScriptedMessageBoxes() : state_(new State) { installMessageBoxes(this); }

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    if (&messageBoxes() == this) installMessageBoxes(nullptr);
    delete state_;
}

void ScriptedMessageBoxes::answerNext(int answer) {
    std::lock_guard guard(state_->lock);
    state_->answers.push_back(answer);
}

std::vector<ScriptedMessageBoxes::Shown> ScriptedMessageBoxes::shown() const {
    std::lock_guard guard(state_->lock);
    return state_->shown;
}

int ScriptedMessageBoxes::show(std::string_view text, std::string_view caption, uint32_t flags) {
    std::lock_guard guard(state_->lock);
    // Every box is recorded, including those answered by default.
    state_->shown.push_back({std::string(text), std::string(caption), flags});
    // When the queued answers run out, each box gets its default answer.
    if (state_->answers.empty()) return defaultAnswer(flags);
    const int answer = state_->answers.front();
    state_->answers.pop_front();
    return answer;
}

}  // namespace qel::platform
