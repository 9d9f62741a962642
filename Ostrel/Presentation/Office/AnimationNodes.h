#pragma once

#include "Ostrel/Presentation/Office/Uno.h"

#include <com/sun/star/animations/XAnimationNode.hpp>
#include <com/sun/star/drawing/XDrawPage.hpp>

namespace Ostrel::Office {

using AnimationNode = Reference<css::animations::XAnimationNode>;

/// The container of the page's effects; empty when it has none.
AnimationNode FindMainSequence(const Reference<css::drawing::XDrawPage>& page);
Zorlin::List<AnimationNode> GetChildren(const AnimationNode& container);
bool WaitsForClick(const AnimationNode& node);

}
