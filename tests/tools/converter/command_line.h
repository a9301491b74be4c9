// TaviConv's options from a command line written as one text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "conversion_options.h"

namespace taviconv {

// Splits line at blanks (the tests need no quoting) behind argv[0]
// "TaviConv" and reads the options.
inline bool readLine(const std::string &line, ConversionOptions &options, std::string &error) {
    std::vector<std::string> words{"TaviConv"};
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<const char *> argv;
    for (const std::string &w : words) argv.push_back(w.c_str());
    return readConversionOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

}  // namespace taviconv
