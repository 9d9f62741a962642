/*
 * Prepares the speech program's surroundings for a test and checks what comes of them. Voices and
 * a made-up installation go into the user's local data folder, and requests are built as property
 * objects. At its end a SpeechTest stops the program, waits for the test's other processes to go
 * and then removes those folders.
 */
#include "Tests/Support/Speech/SpeechTest.h"

#include "Tests/Support/Basics/TemporaryFolder.h"
#include "Tests/Support/Basics/TestFiles.h"
#include "Tests/Support/Basics/Wait.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Threads/Process.h"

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
    // Both labels are 11 characters long, so the data after them keeps its place in the file.
    return FileSystem::ReadAllBytes(fallback).Replace("HTS_TTS_ENG", "HTS_TTS_JPN");
}

void InstallSpeechProgram(std::string_view script)
{
    const Path folder = FileSystem::GetLocalAppDataDirectory() / "uninstall";
    FileSystem::CreateDirectories(folder);
    // The record lies in the very folder that it names, beside the script.
    FileSystem::WriteAtomically(folder / "Kantelo_is1.toml", String::Format("InstallLocation = '{}'", folder));
    FileSystem::WriteAtomically(folder / "kantelo", String::Format("#!/bin/sh\n{}\n", script));
    // A file just written is not executable, and the script has to be started as a program.
    std::filesystem::permissions((folder / "kantelo").c_str(), std::filesystem::perms::owner_all);
}

std::vector<int> ListProcessesOfThisTest()
{
    // The test program gets a runtime folder of its own after it started, so its own first environment names
    // another. Ended processes that are not yet reaped have none.
    const std::string mark = "XDG_RUNTIME_DIR=" + Process::GetEnvironmentVariable("XDG_RUNTIME_DIR").value() + '\0';
    std::vector<int> processes;
    for (const Path& folder : FileSystem::GetDirectories("/proc")) {
        // The processes are the folders with a number for a name; others, such as /proc/sys, are
        // passed over.
        const auto id = folder.GetFileName().ParseInt();
        // The zero at the end of the mark closes the value: without it, /run/a would also match a
        // process with /run/ab.
        if (id && *id != Process::GetCurrentId()
            && ReadFile((folder / "environ").ToString()).find(mark) != std::string::npos)
            processes.push_back(static_cast<int>(*id));
    }
    return processes;
}

namespace {

Property::Value RequestForSentences(int count)
{
    // Makes a row of full stops and puts a sentence in place of each, so a count of 3 gives the
    // sentence three times.
    return Property::Value::CreateObject(
        {{"text", String(count, '.').Replace(".", "長い話です。")}, {"narrator", FallbackNarrator}});
}

}

Property::Value RequestForVoiceInFlight()
{
    constexpr int SentenceCount = 80;
    return RequestForSentences(SentenceCount);
}

void ExpectWholeVoice(
    const Ostrel::Kantelo::StreamResult& voice, Ostrel::Kantelo::KanteloAPI& client, const Property::Value& request)
{
    EXPECT_NO_THROW(voice.WaitUntilFinished());
    // Leaves the function when the voice failed, so that no length is compared for it.
    ASSERT_EQ(voice.GetState(), Ostrel::Kantelo::StreamResult::State::Finished) << voice.GetError();
    // The announced length is a float of some minutes.
    constexpr double Tolerance = Ostrel::Kantelo::SampleRate / 100.0;
    // The announced length is in seconds and is turned into samples here. The tolerance is the
    // samples of 10 ms, which would be 480 at a rate of 48000.
    EXPECT_NEAR(static_cast<double>(voice.GetSampleCount()),
        client.Predict(request)["adur"].ToFloat() * Ostrel::Kantelo::SampleRate, Tolerance);
}

SpeechTest::~SpeechTest()
{
    m_client.EndKantelo();
    // The workers of a program that has ended end by themselves, a moment later.
    EXPECT_TRUE(WaitUntil([] { return ListProcessesOfThisTest().empty(); }))
        << testing::PrintToString(ListProcessesOfThisTest());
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
    return RequestForSentences(SentenceCount);
}

}
