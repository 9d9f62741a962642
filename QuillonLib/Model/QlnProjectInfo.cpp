/*
 * Stores the two fields of a project's creator record under fixed names.
 */
#include "QuillonLib/Model/QlnProjectInfo.h"

#include "ZorlinCore/Serialization/MemberList.h"

namespace Quillon {

void QlnProjectInfo::describeMembers(Zorlin::Serialization::MemberList& members)
{
    members.Add("AppName", AppName);
    members.Add("Version", Version);
}

}
