#pragma once

#include "ZorlinCore/Fonts/Font.h"
#include "ZorlinCore/Fonts/FontInfo.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zorlin {

class FontLibrary;

/// Makes fonts, and keeps a registry of the installed faces that is filled when a family is first asked for.
class FontManager {
public:
    /// Makes the process-wide manager unless it exists, and returns it.
    static FontManager& CreateInstance();
    static void DestroyInstance();
    /// Null while there is none.
    static FontManager* GetInstance();

    /// The default font file when it exists, or else "Noto Sans CJK JP". Throws InvalidOperationException while
    /// there is no process-wide manager.
    static Ptr<const Font> CreateDefaultFont(FontSize size);

    /// Looks for faces in the system's font folders.
    FontManager();
    explicit FontManager(std::vector<Path> fontFolders);

    const Path& GetDefaultFontFile() const { return m_defaultFontFile; }
    void SetDefaultFontFile(Path file) { m_defaultFontFile = std::move(file); }

    /// The family's "Regular" face. Throws InvalidArgumentException when that is not installed.
    Ptr<const Font> Create(StringRef family, FontSize size);

    /// Null, with a line in the log, when the face cannot be opened.
    Ptr<const Font> CreateFromFile(const Path& file, FontSize size, int faceIndex = 0);

    /// Registers the installed faces one by one and shows each to `visit`, until that answers false.
    void EnumFontInfo(const std::function<bool(const FontInfo&)>& visit);

    /// Looks in the registry only. "W3" stands in for a missing "Regular".
    const FontInfo* FindFontInfo(StringRef family, StringRef style, bool throwIfMissing) const;

    std::vector<Path> ListFontFiles() const;

private:
    /// The faces of a family, by style name.
    using FamilyEntry = std::map<std::string, FontInfo>;

    void registerFace(const FontInfo& info);

    std::shared_ptr<FontLibrary> m_library;
    std::vector<Path> m_fontFolders;
    Path m_defaultFontFile;
    mutable std::mutex m_registryMutex;
    std::map<std::string, FamilyEntry> m_registry;
};

}
