/*
 * Gives each change that the setters of QlnSeBase report a notifier of its own, sent with the
 * sound itself, and describes Owner after the members of the base.
 */
#include "QuillonLib/Model/QlnScriptSE.h"

#include "QuillonLib/Model/QlnNotifiers.h"
#include "QuillonLib/Model/QlnScript.h"
#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon {

void QlnScriptSE::announce(Change change)
{
    switch (change) {
    case Change::AudioItem:
        return Notify<SeChangedNotifier>(shared_from_this());
    case Change::WaitType:
        return Notify<SeWaitTypeChangedNotifier>(shared_from_this());
    case Change::Duration:
        return Notify<SeDurationChangedNotifier>(shared_from_this());
    case Change::Volume:
        return Notify<SeVolumeChangedNotifier>(shared_from_this());
    }
}

void QlnScriptSE::describeMembers(Zorlin::Serialization::MemberList& members)
{
    QlnSeBase::describeMembers(members);
    // The block holds its sound by a shared pointer, so Owner has to be weak.
    members.Add("Owner", Owner);
}

}
