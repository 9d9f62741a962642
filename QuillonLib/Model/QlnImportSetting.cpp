/*
 * Describes the import settings to the serializer and rebuilds them from a value tree.
 */
#include "QuillonLib/Model/QlnImportSetting.h"

#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon {

std::shared_ptr<QlnImportSetting> QlnImportSetting::FromValue(
    const Zorlin::Property::Value& value, std::shared_ptr<Zorlin::NotifyReceiver> receiver)
{
    // This is the last use of the receiver, so the reference is handed on instead of being counted
    // again.
    return Serializable::FromValue<QlnImportSetting>(value, std::move(receiver));
}

void QlnImportSetting::describeMembers(Zorlin::Serialization::MemberList& members)
{
    // The quoted names are the stored keys, so they must keep their exact spelling,
    // ReadIntialScript included, for settings already stored to be found again.
    members.Add("Narrator", Narrator);
    members.Add("FirstNarrator", FirstNarrator);
    members.Add("ReadIntialScript", ReadIntialScript);
    members.Add("MuteIntialScript", MuteIntialScript);
    members.Add("ReadNote", ReadNote);
    members.Add("MuteNote", MuteNote);
    members.Add("ClickReplenishment", ClickReplenishment);
    members.Add("ClickTexts", ClickTexts);
    members.Add("SkipPreviewVideo", SkipPreviewVideo);
    members.Add("ReadFooter", ReadFooter);
    members.Add("ReadDate", ReadDate);
    members.Add("ReadTable", ReadTable);
}

}
