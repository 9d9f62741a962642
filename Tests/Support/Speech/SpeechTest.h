#pragma once

#include "Ostrel/Speech/KanteloAPI.h"

#include <gmock/gmock.h>

namespace Testing {

// The narrator that is always there, and the one that InstallJapaneseVoices adds.
inline constexpr const char* FallbackNarrator = "SLT";
inline constexpr const char* JapaneseNarrator = "tohoku-f01";

// The user's voices folder, which this creates.
Zorlin::Path GetVoicesFolder();

// Needs the outside test data, and must come before the first request.
void InstallJapaneseVoices();

// The content of a voice file that counts as Japanese, and needs no outside data. It is the fallback voice relabelled.
Zorlin::String MakeJapaneseVoice();

// Records a shell script as the installed speech program.
void InstallSpeechProgram(std::string_view script);

// The processes besides this one that were started with this test program's private runtime folder, such as the speech
// programs of its tests, and have not ended.
std::vector<int> ListProcessesOfThisTest();

// A voice that takes some seconds to make, so that it is still being sent while something else happens.
Zorlin::Property::Value RequestForVoiceInFlight();
// Waits for the voice and expects it to have come whole: as long as the program announces for the request.
void ExpectWholeVoice(const Ostrel::Kantelo::StreamResult& voice, Ostrel::Kantelo::KanteloAPI& client,
    const Zorlin::Property::Value& request);

// A test against the real speech program, which starts with the first request and is ended with the test. A test
// fails that leaves a process of its own running.
class SpeechTest : public testing::Test {
protected:
    using Value = Zorlin::Property::Value;

    ~SpeechTest() override;

    static Value requestFor(Zorlin::StringRef text, Zorlin::StringRef narrator = FallbackNarrator);
    // A voice of some twenty minutes, within the half hour that the client takes, which is made in most of a minute.
    static Value requestForLongVoice();

    Ostrel::Kantelo::KanteloAPI m_client;
};

}
