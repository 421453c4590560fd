// The items of each selection box, in the order the pop-up list shows them.
#pragma once

#include <vector>

namespace ComboBoxItems
{
struct Item
{
    int id;  // id k stands for the value (k - 1) / (n - 1)
    const char* text;
};

// The items of the box bound to a parameter, in display order; empty for any other index.
const std::vector<Item>& getItems(int parameterIndex);
}  // namespace ComboBoxItems
