/*
 * Reads the animation tree of a slide through UNO: finds its main sequence, lists a node's
 * children and tells whether a node starts on a click.
 */
#include "Ostrel/Presentation/Office/AnimationNodes.h"

#include <algorithm>
#include <com/sun/star/animations/Event.hpp>
#include <com/sun/star/animations/EventTrigger.hpp>
#include <com/sun/star/animations/XAnimationNodeSupplier.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/presentation/EffectNodeType.hpp>

namespace Ostrel::Office {

using namespace css::animations;

static bool isMainSequence(const AnimationNode& node)
{
    // The user data is a list of named values, and the kind of node is one of them.
    const auto userData = node->getUserData();
    const auto* const entries = userData.getConstArray();
    return std::any_of(entries, entries + userData.getLength(), [](const css::beans::NamedValue& entry) {
        return entry.Name == "node-type" && entry.Value == css::presentation::EffectNodeType::MAIN_SEQUENCE;
    });
}

AnimationNode FindMainSequence(const Reference<css::drawing::XDrawPage>& page)
{
    // Only direct children of the page's root node are searched. Without a main sequence the
    // result is an empty reference, to be tested before use.
    const auto sequences = GetChildren(As<XAnimationNodeSupplier>(page)->getAnimationNode());
    const auto found = std::ranges::find_if(sequences, isMainSequence);
    return found == sequences.end() ? AnimationNode() : *found;
}

Zorlin::List<AnimationNode> GetChildren(const AnimationNode& container)
{
    Zorlin::List<AnimationNode> children;
    // A node that cannot have children fails this query and gives an empty list.
    if (const Reference<css::container::XEnumerationAccess> access{container, css::uno::UNO_QUERY}; access.is()) {
        for (const auto enumeration = access->createEnumeration(); enumeration->hasMoreElements();)
            children.Add(As<XAnimationNode>(enumeration->nextElement()));
    }
    return children;
}

bool WaitsForClick(const AnimationNode& node)
{
    // The begin can hold something other than an event; then the extraction fails and the answer
    // is no.
    Event event;
    return (node->getBegin() >>= event) && event.Trigger == EventTrigger::ON_NEXT;
}

}
