// Numbered picture sequences: frame01.tga to frame20.tga offered as one
// animation named by the pattern frame??.tga*1-20.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qel::launcher {

struct Sequence {
    std::string pattern;  // prefix, one '?' per digit, suffix, "*first-last"
    int first = 0;
    int last = 0;
};

// The sequence that name belongs to, judged by the files in currentFolder:
// the first run of digits in the name is varied, keeping at least as many
// digits as the name has, down and up as long as the neighbours exist.
// Nothing when the name has no digits (or more than nine in that run) or no
// neighbour exists. With remaining (the selection's names still to be
// handled), every neighbour tried that stands there as a whole name is
// marked with kSequenceMark; nothing of the text is lost.
std::optional<Sequence> DetectSequence(std::string_view name, std::string *remaining,
                                       std::string_view currentFolder);

// Offers the sequence of name to the user ("Treat as sequence?"); on Yes name
// becomes the pattern and the marked names are erased from remaining. True
// when name was replaced.
bool OfferSequence(std::string &name, std::string *remaining, std::string_view currentFolder);

// Inserts kSequenceMark before the first occurrence of candidate in text that
// stands as a whole name (between the start or a blank or a double quote and
// the end or a blank or a double quote) and is not marked yet.
void MarkName(std::string &text, std::string_view candidate);

// Erases the marked names from text: each one with the blanks before it is
// overwritten with blanks, or cut off when it is the last name.
void EraseMarkedNames(std::string &text);

}  // namespace qel::launcher
