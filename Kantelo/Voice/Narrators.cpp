#include "Kantelo/Voice/Narrators.h"

#include "Kantelo/System/Processes.h"
#include "Kantelo/System/VoiceFileCheck.h"
#include "ZorlinCore/Files/FileSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace Kantelo {

namespace {

constexpr const char* SystemVoices = "hts-voice";
constexpr const char* FallbackVoice = "festival/voices/us/cmu_us_slt_arctic_hts/hts/cmu_us_slt_arctic_hts.htsvoice";
constexpr const char* FallbackName = "SLT";
/// All trials of a start together: Sprevik gives the whole start 10 s, and the dictionary, the sockets and the first
/// answers want the rest on a slow machine. A sound voice is tried in well under a second.
constexpr std::chrono::seconds TrialTime(6);
constexpr const char* PastTrialTime = "there was no time left to try it at the start";
constexpr const char* VoiceExtension = ".htsvoice";
/// A voice takes some megabytes; the engine reads a file whole, and one far larger would hold the start.
constexpr std::uint64_t MaxVoiceBytes = 256 << 20;

/// "mei_happy.htsvoice" is the variant "happy" of the family "mei".
struct VoiceFile {
    std::string path;
    std::string stem;
    std::string family;
    std::string variant;

    bool IsBase() const { return variant.empty() || variant == "neutral" || variant == "normal"; }
};

using Family = std::vector<VoiceFile>;

VoiceFile Describe(const Zorlin::Path& path)
{
    const std::string stem = path.GetFileNameWithoutExtension();
    const std::size_t separator = stem.find_last_of("-_");
    if (separator == std::string::npos || separator == 0)
        return {path.ToString(), stem, stem, ""};
    return {path.ToString(), stem, stem.substr(0, separator), stem.substr(separator + 1)};
}

/// Every entry below the folder that is named as a voice, whatever its kind, sorted within each folder. Links to
/// folders are not followed.
void ListVoiceEntries(const std::filesystem::path& folder, std::vector<std::filesystem::path>& entries)
{
    std::error_code error;
    std::vector<std::filesystem::path> children;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        children.push_back(entry.path());
    std::ranges::sort(children);
    for (const std::filesystem::path& child : children) {
        if (child.extension() == VoiceExtension)
            entries.push_back(child);
        if (std::filesystem::is_directory(std::filesystem::symlink_status(child, error)))
            ListVoiceEntries(child, entries);
    }
}

/// The engine would wait forever for a pipe, and fail only after its trial's time for a file that cannot be read.
bool IsReadable(const Zorlin::Path& path, std::vector<LeftOutVoice>& leftOut)
{
    const std::optional<std::string> reason = FindUnreadableVoiceReason(path, MaxVoiceBytes);
    if (!reason)
        return true;
    fmt::print(stderr, "kantelo: left out the voice {}: {}\n", path.ToString(), *reason);
    leftOut.push_back({path.ToString().std_str(), *reason});
    return false;
}

/// Each family has its base first. Of two files with one name, the earlier counts.
std::vector<Family> GroupIntoFamilies(const Zorlin::List<Zorlin::Path>& paths, std::vector<LeftOutVoice>& leftOut)
{
    std::vector<Family> families;
    for (const Zorlin::Path& path : paths) {
        if (!IsReadable(path, leftOut))
            continue;
        const VoiceFile file = Describe(path);
        const auto family
            = std::ranges::find(families, file.family, [](const Family& files) { return files.front().family; });
        if (family == families.end())
            families.push_back({file});
        else if (std::ranges::count(*family, file.variant, &VoiceFile::variant) == 0)
            family->insert(file.IsBase() ? family->begin() : family->end(), file);
    }
    return families;
}

std::vector<std::string> PathsOf(const Family& family)
{
    std::vector<std::string> paths;
    for (const VoiceFile& file : family)
        paths.push_back(file.path);
    return paths;
}

void LeaveOutForTime(const VoiceFile& file, std::vector<LeftOutVoice>& leftOut)
{
    fmt::print(stderr, "kantelo: left out the voice {}: {}\n", file.path, PastTrialTime);
    leftOut.push_back({file.path, PastTrialTime});
}

/// The engine trusts its files, so they are tried where a crash does no harm.
bool Speaks(const Family& family, Voice::Language language, std::chrono::steady_clock::time_point deadline)
{
    return TryInChild(deadline, [&] {
        Speaker speaker(PathsOf(family));
        speaker.Rehearse();
        return speaker.GetLanguage() == language;
    });
}

/// A trial that fails at the deadline may have been cut short, so its files are told as left out for the time.
Family KeepUsable(const Family& family, Voice::Language language, std::chrono::steady_clock::time_point deadline,
    std::vector<LeftOutVoice>& leftOut)
{
    if (Speaks(family, language, deadline))
        return family;

    Family usable;
    for (const VoiceFile& file : family) {
        if (std::chrono::steady_clock::now() >= deadline) {
            LeaveOutForTime(file, leftOut);
            continue;
        }
        usable.push_back(file);
        if (!Speaks(usable, language, deadline)) {
            usable.pop_back();
            if (std::chrono::steady_clock::now() >= deadline)
                LeaveOutForTime(file, leftOut);
            else
                fmt::print(stderr, "kantelo: cannot use the voice {}\n", file.path);
        }
    }
    return usable;
}

std::optional<Narrator> MakeNarrator(std::string name, const Family& family, Voice::Language language,
    std::chrono::steady_clock::time_point deadline, std::vector<LeftOutVoice>& leftOut)
{
    const Family usable = KeepUsable(family, language, deadline, leftOut);
    if (usable.empty())
        return std::nullopt;
    std::vector<std::string> emotions;
    for (const VoiceFile& file : std::span(usable).subspan(1))
        emotions.push_back(file.variant);
    return Narrator{std::move(name), std::move(emotions), PathsOf(usable)};
}

}

Speaker& Narrator::GetSpeaker()
{
    return loadedSpeaker ? *loadedSpeaker : loadedSpeaker.emplace(files);
}

VoiceFolders::VoiceFolders(Zorlin::Path systemData, Zorlin::Path userVoices)
    : m_systemData(std::move(systemData))
    , m_userVoices(std::move(userVoices))
{
}

VoiceFolders::Listing VoiceFolders::list() const
{
    Listing listing;
    for (const Zorlin::Path& folder : {m_systemData / SystemVoices, m_userVoices}) {
        std::vector<std::filesystem::path> entries;
        ListVoiceEntries(folder.c_str(), entries);
        for (const std::filesystem::path& entry : entries)
            listing.emplace_back(entry.native(), Zorlin::FileSystem::GetModificationTime(entry.native()));
    }
    return listing;
}

std::vector<Narrator> VoiceFolders::FindNarrators()
{
    m_listing = list();
    Zorlin::List<Zorlin::Path> paths;
    for (const auto& [path, modified] : m_listing)
        paths.Add(path);

    m_leftOut.clear();
    const auto deadline = std::chrono::steady_clock::now() + TrialTime;
    // The voice that stands in for all others is tried first, so that slow ones cannot leave the user without any.
    std::optional<Narrator> fallback;
    if (const Zorlin::Path file = m_systemData / FallbackVoice;
        Zorlin::FileSystem::IsFile(file) && IsReadable(file, m_leftOut))
        fallback = MakeNarrator(FallbackName, {Describe(file)}, Voice::Language::English, deadline, m_leftOut);

    std::vector<Narrator> narrators;
    for (const Family& family : GroupIntoFamilies(paths, m_leftOut)) {
        // The last word of a file without relatives is part of its name, not an emotion.
        const VoiceFile& base = family.front();
        if (std::optional<Narrator> narrator
            = MakeNarrator(family.size() > 1 || base.IsBase() ? base.family : base.stem, family,
                Voice::Language::Japanese, deadline, m_leftOut))
            narrators.push_back(std::move(*narrator));
    }
    if (fallback)
        narrators.push_back(std::move(*fallback));
    return narrators;
}

}
