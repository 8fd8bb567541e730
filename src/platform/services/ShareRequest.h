#pragma once
// What is handed to the share sheet: texts and the files (pictures) to offer.

#include <string>
#include <vector>

namespace tr {

struct ShareRequest {
    std::string title;
    std::string subject;
    std::string text;
    std::vector<std::string> files;  // full paths
};

}  // namespace tr
