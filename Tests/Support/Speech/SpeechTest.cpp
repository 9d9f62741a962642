#include "Tests/Support/Speech/SpeechTest.h"

#include "Tests/Support/Basics/TestFiles.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <filesystem>

namespace Testing {

using namespace Zorlin;

Path GetVoicesFolder()
{
    Path folder = FileSystem::GetLocalAppDataDirectory() / "Sprevik/voices";
    FileSystem::CreateDirectories(folder);
    return folder;
}

void InstallJapaneseVoices()
{
    for (const Path& file : FileSystem::GetFiles(GetTestDataPath("voices")))
        FileSystem::CopyFile(file, GetVoicesFolder() / file.GetFileName());
}

String MakeJapaneseVoice()
{
    const Path fallback = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice";
    return FileSystem::ReadAllBytes(fallback).Replace("HTS_TTS_ENG", "HTS_TTS_JPN");
}

void InstallSpeechProgram(std::string_view script)
{
    const Path folder = FileSystem::GetLocalAppDataDirectory() / "uninstall";
    FileSystem::CreateDirectories(folder);
    FileSystem::WriteAtomically(folder / "Kantelo_is1.toml", String::Format("InstallLocation = '{}'", folder));
    FileSystem::WriteAtomically(folder / "kantelo", String::Format("#!/bin/sh\n{}\n", script));
    std::filesystem::permissions((folder / "kantelo").c_str(), std::filesystem::perms::owner_all);
}

SpeechTest::~SpeechTest()
{
    m_client.TerminateKantelo();
    FileSystem::RemoveAll(GetVoicesFolder());
    FileSystem::RemoveAll(FileSystem::GetLocalAppDataDirectory() / "uninstall");
}

Property::Value SpeechTest::requestFor(StringRef text, StringRef narrator)
{
    return Value::CreateObject({{"text", text}, {"narrator", narrator}});
}

Property::Value SpeechTest::requestForLongVoice()
{
    constexpr int SentenceCount = 800;
    return requestFor(String(SentenceCount, '.').Replace(".", "長い話です。"));
}

}
