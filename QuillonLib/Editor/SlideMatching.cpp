#include "QuillonLib/Editor/SlideMatching.h"

#include "ZorlinCore/Text/Unicode.h"

#include <algorithm>
#include <map>

namespace Quillon {

using namespace Zorlin;
using namespace PptObjects;

namespace {

constexpr int FirstSlideId = 256;
constexpr std::size_t FragmentLength = 3; ///< In characters. Unrelated English texts share most shorter ones.
constexpr float MinSimilarity = 0.5f;

using Matches = std::vector<std::optional<int>>;
/// Every run of FragmentLength characters in a slide's texts, sorted, so the order of the shapes does not matter.
using Fragments = std::vector<std::u32string>;

bool AreNamedByPosition(const SlideSnapshots& slides)
{
    int id = FirstSlideId;
    return std::ranges::all_of(
        slides, [&](const auto& slide) { return slide->Name == String::Format("Slide{}", id++); });
}

Matches MatchByName(const SlideSnapshots& before, const SlideSnapshots& now)
{
    // Slides of one name stay in their order, so the first of them takes over the first, and so on.
    std::multimap<String, int> unmatched;
    for (int index = 0; const auto& slide : before)
        unmatched.emplace(slide->Name, index++);

    Matches matches;
    for (const auto& slide : now) {
        const auto match = unmatched.lower_bound(slide->Name);
        const bool isFound = match != unmatched.end() && match->first == slide->Name;
        matches.push_back(isFound ? std::optional(unmatched.extract(match).mapped()) : std::nullopt);
    }
    return matches;
}

void AddFragments(Fragments& fragments, StringRef text)
{
    std::u32string characters;
    if (!ConvertUtf8ToUtf32(text, characters))
        return;
    std::erase_if(characters, [](char32_t character) { return character <= U' '; });
    // With a mark at either end, even a single character gives a fragment.
    characters = U' ' + characters + U' ';
    for (std::size_t start = 0; start + FragmentLength <= characters.size(); ++start)
        fragments.push_back(characters.substr(start, FragmentLength));
}

void AddFragments(Fragments& fragments, const PptShapeList& shapes)
{
    using enum PptPlaceholderType;
    for (const auto& shape : shapes) {
        const PptPlaceholderType type = shape->PlaceholderType;
        if (type != SlideNumber && type != Header && type != Footer && type != Date)
            AddFragments(fragments, shape->GetText());
        if (shape->Table) {
            for (const PptShapeList& row : shape->Table->Rows)
                AddFragments(fragments, row);
        }
    }
}

std::vector<Fragments> GetFragments(const SlideSnapshots& slides)
{
    std::vector<Fragments> all;
    for (const auto& slide : slides) {
        Fragments& fragments = all.emplace_back();
        AddFragments(fragments, slide->Shapes);
        AddFragments(fragments, slide->NoteText);
        std::ranges::sort(fragments);
    }
    return all;
}

/// The share of the fragments that both have: 0 to 1.
float GetSimilarity(const Fragments& a, const Fragments& b)
{
    if (a == b)
        return 1;
    Fragments shared;
    std::ranges::set_intersection(a, b, std::back_inserter(shared));
    return 2 * static_cast<float>(shared.size()) / static_cast<float>(a.size() + b.size());
}

/// Each step pairs some of the slides that the surer steps before it have left over.
class ContentMatcher {
public:
    ContentMatcher(const SlideSnapshots& before, const SlideSnapshots& now)
        : m_before(GetFragments(before))
        , m_now(GetFragments(now))
        , m_matches(m_now.size())
        , m_isTaken(m_before.size())
    {
    }

    Matches Match()
    {
        pairUniqueTexts();
        pairInGaps(std::equal_to());
        pairSimilarTexts();
        pairInGaps([](const Fragments&, const Fragments&) { return true; });
        return m_matches;
    }

private:
    void pair(int before, int now)
    {
        m_matches[now] = before;
        m_isTaken[before] = true;
    }

    void pairUniqueTexts()
    {
        for (int now = 0; now < std::ssize(m_now); ++now) {
            const Fragments& text = m_now[now];
            if (!text.empty() && std::ranges::count(m_now, text) == 1 && std::ranges::count(m_before, text) == 1)
                pair(static_cast<int>(std::ranges::find(m_before, text) - m_before.begin()), now);
        }
    }

    /// Gives a slide the first that fits of those that used to follow the paired slide before it.
    void pairInGaps(const auto& fits)
    {
        int gapStart = 0;
        for (int now = 0; now < std::ssize(m_now); ++now) {
            for (int before = gapStart; !m_matches[now] && before < std::ssize(m_before) && !m_isTaken[before];
                 ++before) {
                if (fits(m_before[before], m_now[now]))
                    pair(before, now);
            }
            if (m_matches[now])
                gapStart = *m_matches[now] + 1;
        }
    }

    void pairSimilarTexts()
    {
        std::multimap<float, std::pair<int, int>, std::greater<>> candidates;
        for (int now = 0; now < std::ssize(m_now); ++now) {
            for (int before = 0; before < std::ssize(m_before); ++before) {
                if (isFree(before, now))
                    candidates.emplace(GetSimilarity(m_before[before], m_now[now]), std::pair(before, now));
            }
        }
        for (const auto& [similarity, slides] : candidates) {
            if (similarity >= MinSimilarity && isFree(slides.first, slides.second))
                pair(slides.first, slides.second);
        }
    }

    bool isFree(int before, int now) const { return !m_isTaken[before] && !m_matches[now]; }

    std::vector<Fragments> m_before;
    std::vector<Fragments> m_now;
    Matches m_matches;
    std::vector<bool> m_isTaken;
};

}

Matches MatchSlides(const SlideSnapshots& before, const SlideSnapshots& now)
{
    return AreNamedByPosition(now) ? ContentMatcher(before, now).Match() : MatchByName(before, now);
}

Matches MatchSlides(const QlnProject& project, const SlideSnapshots& now)
{
    SlideSnapshots before;
    for (const auto& slide : project.Slides)
        before.Add(slide->PptSlide ? slide->PptSlide : std::make_shared<PptSlide>());
    return MatchSlides(before, now);
}

}
