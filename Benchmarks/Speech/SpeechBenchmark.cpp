// Compares kantelo with the open_jtalk command, and times it. Both speak with the voice in SPREVIK_TEST_DATA, or else
// with the English stand-in. With --differences, it also prints the sentences that the two read differently.

#include "Benchmarks/Speech/Sentences.h"
#include "Benchmarks/Support/Figures.h"
#include "Ostrel/Speech/KanteloAPI.h"
#include "ZorlinCore/Diagnostics/Logger.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"
#include "ZorlinCore/Threads/Process.h"

#include <regex>

using namespace Ostrel::Kantelo;
using namespace Zorlin;
using Property::Value;

namespace {

constexpr const char* DictionaryFolder = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
constexpr const char* EnglishVoice
    = "/usr/share/festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice";
// The value of a syllable's "a" that counts as high in ReadAnswer. Any other value counts as low.
constexpr int HighAccent = 8193;

// The unit of comparison: the phonemes of one mora run together, such as "ko", and whether its
// pitch is high. Equality needs both to match.
struct Mora {
    std::string sound;
    bool high = false;

    bool operator==(const Mora&) const = default;
};

using Moras = std::vector<Mora>;

// One voice as the two programs want it: kantelo gets the name in the request, open_jtalk gets the
// file.
struct Narrator {
    String name;
    Path file;
};

// Puts the voice into the local "Sprevik/voices" folder and returns its name and path. main does
// this before it connects the client.
Narrator InstallNarrator()
{
    const auto data = Process::GetEnvironmentVariable("SPREVIK_TEST_DATA");
    const Path folder = FileSystem::GetLocalAppDataDirectory() / "Sprevik/voices";
    FileSystem::CreateDirectories(folder);
    if (!data) {
        // open_jtalk takes only voices that call themselves Japanese. Its reading does not depend on the voice.
        const Path disguised = folder / "disguised";
        // Both marks have eleven characters, so the rest of the file keeps its place.
        FileSystem::WriteAtomically(
            disguised, FileSystem::ReadAllBytes(EnglishVoice).Replace("HTS_TTS_ENG", "HTS_TTS_JPN"));
        return {"SLT", disguised};
    }
    const Path file = folder / "bench-neutral.htsvoice";
    FileSystem::CopyFile(Path(*data) / "voices/tohoku-f01-neutral.htsvoice", file);
    return {"bench", file};
}

// Returns the text of open_jtalk's trace file. Each call has its own folder, so no trace is left
// over from another sentence. When timed, it includes starting the process and loading the
// dictionary.
String RunReference(const char* sentence, const Path& voice)
{
    const TemporaryDirectory folder;
    const Path text = folder / "text";
    const Path trace = folder / "trace";
    FileSystem::WriteAtomically(text, sentence);
    Process::Run({{"open_jtalk", "-x", DictionaryFolder, "-m", voice.c_str(), "-ot", trace.c_str(), text.c_str()}});
    return FileSystem::ReadAllBytes(trace);
}

Moras ReadTrace(const String& trace)
{
    // The phoneme, its mora's distance from the accent, and the mora's position in the phrase.
    static const std::regex label(R"(^\d+ \d+ \w+\^\w+-(\w+)\+\w+=\w+/A:(-?\d+)\+(\d+)\+)");
    Moras moras;
    std::string sound;
    for (const String& line : trace.Split("\n")) {
        std::smatch match;
        if (!std::regex_search(line.std_str(), match, label))
            continue;
        // Open JTalk writes devoiced vowels as capitals, and lower case makes them equal to voiced
        // ones. The syllabic "N" keeps its capital below, since "n" is a consonant.
        const String phoneme = String(match.str(1)).ToLower();
        sound += match[1] == "N" ? "N" : phoneme;
        // A consonant does not complete a mora. It waits in sound until a vowel follows, so "k"
        // and "o" become "ko". "N" and "cl" are moras of their own.
        if (match[1] != "N" && phoneme != "cl" && !String("aiueo").Contains(phoneme))
            continue;
        const int distance = std::stoi(match[2]);
        // Pitch rises after the first mora and falls after the accent. With the accent on the
        // third of four moras, the distances are -2, -1, 0, 1, which gives low, high, high, low.
        // The first mora is high only if it bears the accent itself.
        moras.push_back({std::exchange(sound, {}), match[3] == "1" ? distance == 0 : distance <= 0});
    }
    return moras;
}

Moras ReadAnswer(const Value& answer)
{
    Moras moras;
    for (const Value& token : answer["tokens"].AsArray()) {
        for (const Value& syllable : token["syl"].AsArray()) {
            Mora mora{.high = syllable["a"].ToInt64() == HighAccent};
            for (const Value& phoneme : syllable["p"].AsArray())
                mora.sound += phoneme["s"].AsString();
            // Pauses are left out here because ReadTrace has none either.
            if (mora.sound != "pau")
                moras.push_back(mora);
        }
    }
    return moras;
}

/// The longest run of moras that sound alike in both, in order, and how many of those have the same pitch.
std::pair<int, int> CountAgreement(const Moras& ours, const Moras& theirs)
{
    // best[r][c] is the result for the first r moras of ours and the first c of theirs. The
    // additional row and column stay at zero, so an empty list gives {0, 0}.
    std::vector best(ours.size() + 1, std::vector<std::pair<int, int>>(theirs.size() + 1));
    for (std::size_t row = 0; row < ours.size(); ++row) {
        for (std::size_t column = 0; column < theirs.size(); ++column) {
            auto diagonal = best[row][column];
            if (ours[row].sound == theirs[column].sound)
                diagonal = {diagonal.first + 1, diagonal.second + (ours[row].high == theirs[column].high)};
            // Pairs compare by their first number and then by the second, so more equal sounds
            // win, and equal pitch decides between ties. "ko N ni" against "ko ni" skips the "N"
            // and finds two sounds.
            best[row + 1][column + 1] = std::max({diagonal, best[row][column + 1], best[row + 1][column]});
        }
    }
    return best.back().back();
}

void Print(const char* who, const Moras& moras)
{
    fmt::print("  {}", who);
    for (const Mora& mora : moras)
        fmt::print(" {}{}", mora.high ? '^' : '_', mora.sound);
    fmt::print("\n");
}

Value MakeRequest(StringRef text, const Narrator& narrator)
{
    return Value::CreateObject({{"text", text}, {"narrator", narrator.name}});
}

void MeasureReading(KanteloAPI& client, const Narrator& narrator, bool printDifferences)
{
    double total = 0;
    double sameSound = 0;
    double samePitch = 0;
    double ourSeconds = 0;
    double theirSeconds = 0;
    for (const char* sentence : Bench::Sentences) {
        Value answer;
        String trace;
        ourSeconds += Bench::MeasureSeconds([&] { answer = client.Predict(MakeRequest(sentence, narrator)); }, 2);
        theirSeconds += Bench::MeasureSeconds([&] { trace = RunReference(sentence, narrator.file); }, 2);

        const Moras ours = ReadAnswer(answer);
        const Moras theirs = ReadTrace(trace);
        const auto [sounds, pitches] = CountAgreement(ours, theirs);
        // Counts the longer reading, so that a mora too many lowers the score as much as one
        // missing. Nine agreeing moras out of 10 and 9 give 90 %.
        total += static_cast<double>(std::max(ours.size(), theirs.size()));
        sameSound += sounds;
        samePitch += pitches;
        if (printDifferences && ours != theirs) {
            fmt::print("{}\n", sentence);
            Print("kantelo   ", ours);
            Print("open_jtalk", theirs);
        }
    }
    Bench::ReportAtLeast("moras that agree with open_jtalk (%)", 100 * sameSound / total, 97);
    // Divided by all moras, not just those that sound alike, so a mora with a different sound
    // counts against the pitch as well.
    Bench::ReportAtLeast("high and low that agree with open_jtalk (%)", 100 * samePitch / total, 90);
    Bench::ReportAtMost("prediction time / open_jtalk's time", ourSeconds / theirSeconds, 0.1);
}

void MeasureSynthesis(KanteloAPI& client, const Narrator& narrator)
{
    // The sentences are joined into one text for a single request. The list must hold at least
    // five.
    const Value request = MakeRequest(String::Join(std::span(Bench::Sentences).first(5), ""), narrator);
    std::size_t samples = 0;
    const double whole = Bench::MeasureSeconds([&] { samples = client.Synthesize(request)->GetSampleCount(); });
    const double first = Bench::MeasureSeconds([&] {
        const auto voice = client.SynthesizeAsync(request);
        // Also stops when the stream is no longer running, so that a synthesis that ends without
        // samples does not keep the loop going. Polling adds about a millisecond to the figure.
        while (voice->GetSampleCount() == 0 && voice->GetState() == StreamResult::State::Running)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // Samples divided by the rate are the seconds of speech. 20 seconds of speech made in 2 give
    // 10.
    Bench::ReportAtLeast("synthesis speed (times real time)", static_cast<double>(samples) / SampleRate / whole, 10);
    Bench::ReportAtMost("first samples of five sentences / whole synthesis", first / whole, 1.0 / 3);
}

}

int main(int argc, char** argv)
{
    Logger::SetOutputMask(0);
    const Narrator narrator = InstallNarrator();
    KanteloAPI client;
    client.Connect();
    // Only the first argument is looked at.
    MeasureReading(client, narrator, argc > 1 && StringRef(argv[1]) == "--differences");
    MeasureSynthesis(client, narrator);
    client.EndKantelo();
}
