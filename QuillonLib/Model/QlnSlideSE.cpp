/*
 * Translates a change of a slide's sound into the notifier that stands for it, and adds the owning
 * slide to the members that the base class describes for serialization. Announcing uses
 * shared_from_this, so the object must already be held by a shared_ptr.
 */
#include "QuillonLib/Model/QlnSlideSE.h"

#include "QuillonLib/Model/QlnNotifiers.h"
#include "QuillonLib/Model/QlnSlide.h"
#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon {

void QlnSlideSE::announce(Change change)
{
    switch (change) {
    case Change::AudioItem:
        return Notify<SlideSeChangedNotifier>(shared_from_this());
    case Change::WaitType:
        return Notify<SlideSeWaitTypeChangedNotifier>(shared_from_this());
    case Change::Duration:
        return Notify<SlideSeDurationChangedNotifier>(shared_from_this());
    case Change::Volume:
        return Notify<SlideSeVolumeChangedNotifier>(shared_from_this());
    }
}

void QlnSlideSE::describeMembers(Zorlin::Serialization::MemberList& members)
{
    QlnSeBase::describeMembers(members);
    members.Add("Owner", Owner);
}

}
