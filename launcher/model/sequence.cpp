/*
 * Finds numbered file sequences around one chosen name and offers them as a single pattern.
 * DetectSequence varies the first run of digits and checks each neighbour on disk. While doing so
 * it marks, in the remaining selection, every neighbour it tries with kSequenceMark. OfferSequence
 * asks the user and, on Yes, calls EraseMarkedNames so that files already covered by the pattern
 * are not handled again.
 */
#include "sequence.h"

#include <climits>
#include <cstdio>

#include "error_box.h"
#include "names.h"
#include "probe.h"

namespace qel::launcher {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EndsName(std::string_view text, size_t at) {
    // Byte values 1 to 32, which are blanks and control bytes, end a name just as a quote or the
    // end of the text does.
    return at >= text.size() || text[at] == '"' || (text[at] >= 1 && text[at] <= 32);
}

bool StartsName(std::string_view text, size_t at) {
    return at == 0 || text[at - 1] == '"' || (text[at - 1] >= 1 && text[at - 1] <= 32);
}

// The candidate name of number k: at least width digits, as "%0*i" writes it.
std::string Candidate(std::string_view prefix, int width, long long k, std::string_view suffix) {
    char digits[32];
    // The number is zero-padded to width but never cut: width 2 gives "07" for 7 and "100" for
    // 100.
    std::snprintf(digits, sizeof digits, "%0*lld", width, k);
    return std::string(prefix) + digits + std::string(suffix);
}

}  // namespace

void MarkName(std::string &text, std::string_view candidate) {
    if (candidate.empty()) return;
    // A match inside a longer name is skipped and the search goes on from the next byte; only the
    // first whole-name match is marked.
    for (size_t at = text.find(candidate); at != std::string::npos;
         at = text.find(candidate, at + 1)) {
        if (StartsName(text, at) && EndsName(text, at + candidate.size())) {
            text.insert(at, 1, kSequenceMark);
            return;
        }
    }
}

std::optional<Sequence> DetectSequence(std::string_view name, std::string *remaining,
                                       std::string_view currentFolder) {
    size_t begin = 0;
    while (begin < name.size() && !IsDigit(name[begin])) ++begin;
    size_t end = begin;
    while (end < name.size() && IsDigit(name[end])) ++end;
    const int width = int(end - begin);
    // Nine digits at most keeps the value below 10^9, so it fits an int.
    if (width == 0 || width > 9) return std::nullopt;  // nine digits always fit an int
    const std::string_view prefix = name.substr(0, begin), suffix = name.substr(end);
    long long value = 0;
    for (size_t i = begin; i < end; ++i) value = value * 10 + (name[i] - '0');

    auto exists = [&](long long k) {
        const std::string candidate = Candidate(prefix, width, k, suffix);
        if (remaining) MarkName(*remaining, candidate);
        return FileExists(ResolveName(currentFolder, candidate));
    };
    long long first = value;
    // Before each test first is set to k + 1, so a missing k leaves first at the lowest number
    // that exists. For frame05 with frame03 and frame04 present but frame02 absent, first ends at
    // 3. The step at -1 lets a run reaching 0 stop there.
    for (long long k = value - 1; k >= -1; --k) {
        first = k + 1;
        if (!exists(k)) break;
        if (k == -1) first = 0;
    }
    long long last = value;
    while (last < INT_MAX && exists(last + 1)) ++last;
    // A lone file whose neighbours are both missing is no sequence.
    if (first == last) return std::nullopt;

    Sequence sequence;
    sequence.pattern = std::string(prefix) + std::string(size_t(width), '?') + std::string(suffix) +
                       "*" + std::to_string(first) + "-" + std::to_string(last);
    sequence.first = int(first);
    sequence.last = int(last);
    return sequence;
}

void EraseMarkedNames(std::string &text) {
    // previousEnd is the end of the previous name, after its closing quote, so the blanks before a
    // marked name are erased together with it.
    size_t previousEnd = 0;
    for (std::optional<NameSpan> span = FindNextName(text); span;
         span = FindNextName(text, span->rest)) {
        if (span->nameBegin < span->nameEnd && text[span->nameBegin] == kSequenceMark) {
            if (span->rest >= text.size()) {
                // When the marked name is the last one, the text is cut off after the previous
                // name instead of padded with blanks.
                text.resize(previousEnd);
                return;
            }
            // The span is overwritten with blanks of the same length, so the offsets that
            // FindNextName goes on from stay valid.
            text.replace(previousEnd, span->rest - previousEnd, span->rest - previousEnd, ' ');
        }
        previousEnd = span->nameEnd < text.size() && text[span->nameEnd] == '"' ? span->nameEnd + 1
                                                                                : span->nameEnd;
    }
}

bool OfferSequence(std::string &name, std::string *remaining, std::string_view currentFolder) {
    const std::optional<Sequence> sequence = DetectSequence(name, remaining, currentFolder);
    if (!sequence) return false;
    const std::string question =
        "File, \"" + name + "\", appears to be part of a sequence of files (" +
        std::to_string(sequence->first) + " to " + std::to_string(sequence->last) +
        ").\nDo you want to treat the sequence as a single animation?";
    // On No, name is left as it was.
    if (!AskYesNo(question, "Treat as sequence?")) return false;
    name = sequence->pattern;
    if (remaining) EraseMarkedNames(*remaining);
    return true;
}

}  // namespace qel::launcher
