#pragma once

#include <string>

namespace citadel {

// Where a content file is wrong and how: printed as `content/DB_Citadel/TowerDB.json:42: towerList[3].range:
// expected a number, got "far"`. A line of 0 means the problem is with the file as a whole.
struct ContentError {
    std::string file;
    int line = 0;
    std::string fieldPath;
    std::string message;

    std::string Text() const;
};

}  // namespace citadel
