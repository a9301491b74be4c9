// The bookkeeping of the scripted test doubles: every request is recorded,
// and each answer comes from a queue filled by the test (a fallback once the
// queue is empty). Thread-safe.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

namespace qel::platform {

template <class Request, class Answer>
class Script {
public:
    void push(Answer answer) {
        std::lock_guard guard(lock_);
        answers_.push_back(answer);
    }

    std::vector<Request> requests() const {
        std::lock_guard guard(lock_);
        return requests_;
    }

    Answer take(Request request, Answer fallback) {
        std::lock_guard guard(lock_);
        requests_.push_back(std::move(request));
        if (answers_.empty()) return fallback;
        const Answer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

private:
    mutable std::mutex lock_;
    std::deque<Answer> answers_;
    std::vector<Request> requests_;
};

}  // namespace qel::platform
