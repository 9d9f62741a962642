/*
 * Packs an effect into a property value under fixed keys, with the trigger as its number, so
 * AfterPrevious becomes 3. The entry effect and `controlsMedia` are left out.
 */
#include "Ostrel/Presentation/EffectInfo.h"

namespace Ostrel {

using Zorlin::Property::Value;

Value EffectInfo::ToValue() const
{
    Value value;
    value["ShapeId"] = shapeId;
    value["Trigger"] = static_cast<int>(trigger);
    value["Duration"] = duration;
    value["TriggerDelayTime"] = triggerDelayTime;
    value["RepeatCount"] = repeatCount;
    value["RepeatDuration"] = repeatDuration;
    value["TargetParagraph"] = targetParagraph;
    value["IsTextEffect"] = targetParagraph > 1;
    return value;
}

}
