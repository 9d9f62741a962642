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
constexpr std::chrono::seconds TrialTimeout(10);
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

/// The engine trusts its files, so they are tried where a crash does no harm.
bool Speaks(const Family& family, Voice::Language language)
{
    return TryInChild(TrialTimeout, [&] {
        Speaker speaker(PathsOf(family));
        speaker.Rehearse();
        return speaker.GetLanguage() == language;
    });
}

Family KeepUsable(const Family& family, Voice::Language language)
{
    if (Speaks(family, language))
        return family;

    Family usable;
    for (const VoiceFile& file : family) {
        usable.push_back(file);
        if (!Speaks(usable, language)) {
            usable.pop_back();
            fmt::print(stderr, "kantelo: cannot use the voice {}\n", file.path);
        }
    }
    return usable;
}

void AddNarrator(std::vector<Narrator>& narrators, std::string name, const Family& family, Voice::Language language)
{
    const Family usable = KeepUsable(family, language);
    if (usable.empty())
        return;
    std::vector<std::string> emotions;
    for (const VoiceFile& file : std::span(usable).subspan(1))
        emotions.push_back(file.variant);
    narrators.push_back({std::move(name), std::move(emotions), PathsOf(usable)});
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
    std::vector<Narrator> narrators;
    for (const Family& family : GroupIntoFamilies(paths, m_leftOut)) {
        // The last word of a file without relatives is part of its name, not an emotion.
        const VoiceFile& base = family.front();
        AddNarrator(
            narrators, family.size() > 1 || base.IsBase() ? base.family : base.stem, family, Voice::Language::Japanese);
    }
    if (const Zorlin::Path fallback = m_systemData / FallbackVoice;
        Zorlin::FileSystem::IsFile(fallback) && IsReadable(fallback, m_leftOut))
        AddNarrator(narrators, FallbackName, {Describe(fallback)}, Voice::Language::English);
    return narrators;
}

}
