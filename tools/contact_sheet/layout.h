#pragma once
#include <string>
#include <vector>

#include "platform/surface.h"

namespace contact {

struct Item {
    std::string Name;
    talvara::platform::Surface Picture;
    int CellWidth = 0;   // draws cell lines this far apart, and both rows' divide; 0 for none
    bool Keyed = false;  // black is transparent and shows the backdrop
};

enum LabelPlace { LabelAbove, LabelBelow };

// Lays the items out in rows no wider than `width` on a grey backdrop, each with its name, and
// writes the PNG.
void Write(const std::vector<Item>& items, LabelPlace label, int width, const std::string& path);

}  // namespace contact
