#pragma once

#include "Tests/QuillonLib/Editor/EditorTest.h"

#include "QuillonLib/Base/Folders.h"
#include "QuillonLib/Editor/Export/WaveMixing.h"
#include "Tests/Support/Media/Sounds.h"
#include "Tests/Support/Presentation/DeckBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Quillon {

class ExportTest : public EditorTest {
protected:
    // Answers what the copy left out.
    String exportCopy()
    {
        String leftOut;
        RunTask(gui, [&] { leftOut = editor->ExportEmbeddedAudioPresentation(copy, progress); });
        return leftOut;
    }

    // The sound that the copy embeds from the file of that name, as the name of its shape tells, or nothing.
    std::optional<Samples> findSound(StringRef name, const std::string& file) const
    {
        const std::optional<std::string> sound = findSoundFile(name, file);
        return sound ? std::optional(DecodeSound(*sound)) : std::nullopt;
    }

    // The same, undecoded, in a file of the test's folder.
    std::optional<std::string> findSoundFile(StringRef name, const std::string& file) const
    {
        const DeckParts parts = ReadParts(file);
        for (const auto& [part, content] : parts) {
            const std::size_t shape = content.find(String::Format(R"(name="{}")", name).std_str());
            if (!part.starts_with("ppt/slides/slide") || shape == content.npos)
                continue;
            const std::string_view pictureEnd = "</p:pic>";
            const std::string picture = content.substr(shape, content.find(pictureEnd, shape) - shape);
            const std::string id = findAttribute(picture, "p14:media", "r:embed");
            const std::filesystem::path slide(part);
            const std::string& relationships
                = parts.at((slide.parent_path() / "_rels" / (slide.filename().string() + ".rels")).string());
            const std::string target = findAttribute(relationships, R"(Id=")" + id + '"', "Target");
            const std::string sound = env.Folder / "embedded.wav";
            std::ofstream(sound, std::ios::binary)
                << parts.at((slide.parent_path() / target).lexically_normal().string());
            return sound;
        }
        return std::nullopt;
    }

    Samples readSound(StringRef name) const
    {
        std::optional<Samples> sound = findSound(name, copy);
        EXPECT_TRUE(sound) << name;
        return sound.value_or(Samples{});
    }

    // The value of the attribute in the first element that begins with `start`.
    static std::string findAttribute(const std::string& xml, const std::string& start, const std::string& attribute)
    {
        const std::size_t element = xml.find(start);
        const std::size_t value = xml.find(' ' + attribute + "=\"", element);
        if (element == xml.npos || value == xml.npos || value > xml.find('>', element))
            return {};
        const std::size_t from = value + attribute.size() + 3;
        return xml.substr(from, xml.find('"', from) - from);
    }

    // With the times of their last change, so that a file written anew does not pass for one that was there.
    static std::vector<std::pair<std::string, std::filesystem::file_time_type>> listWorkingFiles()
    {
        std::vector<std::pair<std::string, std::filesystem::file_time_type>> files;
        for (const Path& file : FileSystem::GetFiles(GetWorkingFolder(), /*recursive=*/true))
            files.emplace_back(file.ToString(), std::filesystem::last_write_time(file.c_str()));
        return files;
    }

    static float findPeak(const Samples& samples, double from, double to)
    {
        return std::ranges::max(std::span(samples).first(ToSampleIndex(to)).subspan(ToSampleIndex(from)));
    }

    // The delays of a slide's "TIMING" tag.
    std::vector<double> readClickDelays() const
    {
        std::vector<double> delays;
        for (const auto& [name, content] : ReadParts(copy)) {
            if (const std::size_t start = content.find("val=\"|"); start != content.npos) {
                const StringRef rest = StringRef(content).substr(content.find('|', start) + 1);
                for (const StringRef delay : StringRef(rest.substr(0, rest.find('"'))).Split("|"))
                    delays.push_back(*delay.ParseDouble());
            }
        }
        return delays;
    }

    const std::string copy = env.Folder / "copy.pptx";
};

}
