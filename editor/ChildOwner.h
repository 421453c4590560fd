// For components that own the children placed on them: a tab owns its controls, the footer its
// labels and buttons, the container its tabs and footer. Children die with their owner, last first.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ChildOwner
{
public:
    virtual ~ChildOwner() = default;

    // Makes `child` a visible child of `self` (the owning component) and keeps it until the owner dies.
    template <typename ComponentType>
    ComponentType* adopt(std::unique_ptr<ComponentType> child)
    {
        auto* raw = child.get();
        asComponent().addAndMakeVisible(raw);
        ownedChildren.add(child.release());
        return raw;
    }

protected:
    virtual juce::Component& asComponent() = 0;

private:
    juce::OwnedArray<juce::Component> ownedChildren;
};
