// The printed structure of the panels: section titles and the groups that frame related controls.
#pragma once

#include "editor/ControlLayout.h"

#include <vector>

namespace PanelGroups
{
// A frame whose top line carries the group's name; its width follows its members' controls,
// captions and scales, so it moves with the control table.
struct Group
{
    const char* name;
    ControlLayout::Section section;
    int top;                   // y of the top line in the panel
    std::vector<int> members;  // parameter indices
};

const std::vector<Group>& getGroups();

// A name printed left of a row of controls, where a row shares a frame with others.
struct RowLabel
{
    const char* text;
    ControlLayout::Section section;
    int anchor;  // parameter index of the row's first control
};

const std::vector<RowLabel>& getRowLabels();

const char* getSectionTitle(ControlLayout::Section section);
}  // namespace PanelGroups
