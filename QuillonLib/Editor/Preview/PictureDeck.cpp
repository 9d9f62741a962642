#include "QuillonLib/Editor/Preview/PictureDeck.h"

#include "Ostrel/Utility/FileTime.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/FileSystem.h"

namespace Quillon {

using namespace Zorlin;
using Property::Value;

namespace {

bool isOfDeck(const Value& record, const QlnProject& project)
{
    const String digest = record.GetString("Digest", "");
    if (digest.empty())
        return false;
    if (digest == project.PptSlideFileDigest)
        return true;
    const Path file = project.GetPptFilePath();
    return record.GetString("Path", "") == file.ToString() && FileSystem::IsRegularFile(file)
        && record.GetInt("Time", 0) == Ostrel::GetFileLastWriteTime(file);
}

}

void ForgetPictureDeck(const Path& record)
{
    FileSystem::WriteAtomically(record, Value().ToJsonString());
}

void RecordPictureDeck(const Path& record, const Path& deck, std::int64_t deckTime, StringRef digest)
{
    const Value deckRecord = Value::CreateObject({{"Digest", digest}, {"Path", deck.ToString()}, {"Time", deckTime}});
    FileSystem::WriteAtomically(record, deckRecord.ToJsonString());
}

bool ArePicturesOfDeck(const Path& record, const QlnProject& project)
{
    if (!FileSystem::IsFile(record))
        return true;
    try {
        return isOfDeck(Value::ParseJson(FileSystem::ReadAllBytes(record, FileSystem::MaxSettingsFileBytes)), project);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return false;
    }
}

Path GetPreviewVideoDeckRecord(const QlnProject& project)
{
    return project.GetPreviewVideoPath().ToString() + ".deck.json";
}

}
