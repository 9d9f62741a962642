/*
 * Finds installed font files, registers their faces by family and style, and makes fonts by name
 * or by file. A request by name looks in the registry first and scans the folders only on a miss,
 * stopping at the wanted face, so the registry may hold just part of what is installed. The scan's
 * short-lived handles and the faces of finished fonts share one FreeType library. A mutex guards
 * the registry during a lookup or an insertion.
 */
#include "ZorlinCore/Fonts/FontManager.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Files/FileSystem.h"
#include "ZorlinCore/Fonts/FontHandle.h"

#include <algorithm>
#include <array>

namespace Zorlin {

namespace {

constexpr StringRef FallbackFamily = "Noto Sans CJK JP";
constexpr StringRef RegularStyle = "Regular";
/// Some Japanese families number their weights, and this is their regular one.
constexpr StringRef NumberedRegularStyle = "W3";
constexpr std::array<StringRef, 4> FontExtensions{"ttf", "ttc", "otf", "otc"};
/// The bits above these have another meaning in FreeType's face index.
constexpr int MaxFacesInFile = 0xFFFF;

std::unique_ptr<FontManager> instance;

}

FontManager& FontManager::CreateInstance()
{
    if (!instance)
        instance = std::make_unique<FontManager>();
    return *instance;
}

void FontManager::DestroyInstance()
{
    instance.reset();
}

FontManager* FontManager::GetInstance()
{
    return instance.get();
}

Ptr<const Font> FontManager::CreateDefaultFont(FontSize size)
{
    if (!instance)
        throw InvalidOperationException("Not initialized");
    if (FileSystem::IsFile(instance->m_defaultFontFile))
        return instance->CreateFromFile(instance->m_defaultFontFile, size);
    return instance->Create(FallbackFamily, size);
}

FontManager::FontManager()
    : FontManager(FileSystem::GetFontDirectories())
{
}

FontManager::FontManager(std::vector<Path> fontFolders)
    : m_library(std::make_shared<FontLibrary>())
    , m_fontFolders(std::move(fontFolders))
{
}

Ptr<const Font> FontManager::Create(StringRef family, FontSize size)
{
    if (!FindFontInfo(family, RegularStyle, false))
        EnumFontInfo([&](const FontInfo& face) { return face.familyName != family || face.styleName != RegularStyle; });
    const FontInfo* face = FindFontInfo(family, RegularStyle, true);
    return CreateFromFile(face->path, size, face->faceIndex);
}

Ptr<const Font> FontManager::CreateFromFile(const Path& file, FontSize size, int faceIndex)
{
    try {
        return MakePtr<Font>(m_library->LoadFace(file, faceIndex, size.px), size);
    } catch (const std::exception& exception) {
        ZORLIN_LOG_EXCEPTION(exception);
        return nullptr;
    }
}

void FontManager::EnumFontInfo(const std::function<bool(const FontInfo&)>& visit)
{
    for (const Path& file : ListFontFiles()) {
        try {
            for (int index = 0; index < MaxFacesInFile; ++index) {
                // An index past the last face gives null, which is how the end of a collection
                // shows.
                const auto face = FontHandle::Peek(m_library, file, index);
                if (!face)
                    break;
                const FontInfo info{face->GetDisplayName(), face->GetFamilyName(), face->GetStyleName(), file, index};
                // The mutex is not held here, so the visitor may call FindFontInfo, though this
                // face is not registered yet. That happens even when the visitor answers false;
                // Create relies on it.
                const bool goOn = visit(info);
                registerFace(info);
                if (!goOn)
                    return;
            }
        } catch (const std::exception& exception) {
            // The try block sits inside the file loop, so a file that fails costs only its own
            // remaining faces. A std::exception from the visitor ends up here too.
            ZORLIN_LOG_EXCEPTION(exception);
        }
    }
}

void FontManager::registerFace(const FontInfo& info)
{
    const std::lock_guard lock(m_registryMutex);
    // A second face with the same names replaces the first in its map node, so a pointer from
    // FindFontInfo then shows the newer face.
    m_registry[info.familyName][info.styleName] = info;
}

const FontInfo* FontManager::FindFontInfo(StringRef family, StringRef style, bool throwIfMissing) const
{
    const std::lock_guard lock(m_registryMutex);
    const auto entry = m_registry.find(std::string(family));
    if (entry == m_registry.end()) {
        if (throwIfMissing)
            throw InvalidArgumentException(String::Format("{} was not found", String(family)));
        return nullptr;
    }

    const FamilyEntry& faces = entry->second;
    auto face = faces.find(std::string(style));
    if (face == faces.end() && style == RegularStyle)
        face = faces.find(std::string(NumberedRegularStyle));
    if (face != faces.end())
        return &face->second;
    if (throwIfMissing)
        throw InvalidArgumentException("Font Style was not found");
    return nullptr;
}

std::vector<Path> FontManager::ListFontFiles() const
{
    std::vector<Path> fonts;
    for (const Path& folder : m_fontFolders) {
        for (const Path& file : FileSystem::GetFiles(folder, true)) {
            if (std::ranges::count(FontExtensions, StringRef(file.GetExtension())) > 0)
                fonts.push_back(file);
        }
    }
    return fonts;
}

}
