#pragma once

#include "Ostrel/Presentation/Ooxml/Xml.h"
#include "Ostrel/Presentation/PowerPointSlide.h"

// A slide's "timing" element is a tree of time nodes, each with its attributes and children in a "cTn" element. Its
// main sequence has one group for each click, and before those perhaps one that starts by itself. A group has one step
// for each run of effects that start together, and a step has the effects.
namespace Ostrel::Ooxml {

/// These take and answer "cTn" elements, except that `timing` is the "timing" element.
Node FindRootTimeNode(Node timing);
Node FindMainSequence(Node timing);
Zorlin::List<Node> GetChildTimeNodes(Node timeNode);
/// In playing order.
Zorlin::List<Node> FindEffects(Node timeNode);
/// Seconds from the start of its parent; 0 when it waits for an event.
float ReadDelay(Node timeNode);
EffectInfo ReadEffect(Node effect);

/// `transition` is the slide's "transition" element, or empty.
SlideTransition ReadTransition(Node transition);

/// Seconds as the format stores them, in thousandths up to the largest unsigned int.
Zorlin::String FormatMilliseconds(double seconds);

}
