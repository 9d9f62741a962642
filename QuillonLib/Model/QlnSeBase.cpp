/*
 * Keeps the settings of a sound effect and works out how long it delays what follows. Setters
 * report a change to the derived class through announce, and only if the value differs. The
 * look-up result, Duration and IsFileFound, is not among the described members.
 */
#include "QuillonLib/Model/QlnSeBase.h"

#include "QuillonLib/Base/Preconditions.h"
#include "QuillonLib/Model/QlnValueRanges.h"
#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon {

QlnSeState QlnSeBase::GetState() const
{
    if (AudioItem.IsEmpty())
        return QlnSeState::NoSound;
    return IsFileFound ? QlnSeState::Found : QlnSeState::NotFound;
}

double QlnSeBase::GetWaitedDuration() const
{
    const bool isWaitedFor = GetState() == QlnSeState::Found && WaitType == QlnWaitType::WaitForEnd;
    // A negative duration counts as 0, so it cannot pull the voice forward.
    return isWaitedFor ? std::max(Duration, 0.0) : 0;
}

void QlnSeBase::SetWaitType(QlnWaitType waitType)
{
    if (assign(WaitType, waitType))
        announce(Change::WaitType);
}

void QlnSeBase::SetAudioItem(Zorlin::StringRef key)
{
    if (!assign(AudioItem, key))
        return;
    // Cleared before the announcement; until the new key is found, GetWaitedDuration ignores the
    // old Duration.
    IsFileFound = false;
    announce(Change::AudioItem);
}

void QlnSeBase::SetDuration(double seconds)
{
    RequireGuiThread();
    if (assign(Duration, seconds))
        announce(Change::Duration);
}

void QlnSeBase::SetVolume(float volume)
{
    if (assign(Volume, volume))
        announce(Change::Volume);
}

void QlnSeBase::describeMembers(Zorlin::Serialization::MemberList& members)
{
    members.Add("AudioItem", AudioItem);
    members.Add("WaitType", WaitType, ValueRanges::WaitType);
    members.Add("Volume", Volume, ValueRanges::Volume);
}

}
