// QELInfo's command line, as the launcher starts it:
//   QELInfo /#1234 "name"
// and from a terminal:
//   QELInfo --text name...
// "/#" and its number (the launcher's window) are accepted; every other
// argument is a file name.
#pragma once

#include <string>
#include <vector>

namespace qel::info {

struct InfoOptions {
    std::vector<std::string> names;
    bool text = false;  // --text: the report on standard output, no window
    bool help = false;
    std::string error;
};

InfoOptions ParseInfoArguments(const std::vector<std::string> &args);

const char *InfoHelpText();

}  // namespace qel::info
