#pragma once

#include "QuillonLib/Capture/ExportAudioFormat.h"
#include "QuillonLib/Capture/ExportVideoFormat.h"

#include <memory>

namespace Quillon {

/// The kind of file that a recording makes, with the formats that the user has chosen. Held by a shared_ptr.
class ExportContainerFormat : public Zorlin::GUI::TextItem {
public:
    using TextItem::TextItem;

    /// Without a dot.
    virtual const char* GetExtension() const = 0;
    virtual const char* GetName() const = 0;
    /// Both append new items.
    virtual void GetVideoFormats(Zorlin::List<std::shared_ptr<ExportVideoFormat>>& formats) const = 0;
    virtual void GetAudioFormats(Zorlin::List<std::shared_ptr<ExportAudioFormat>>& formats) const = 0;
    virtual bool SupportsAudio() const = 0;

    std::shared_ptr<ExportVideoFormat> SelectedVideoFormat;
    std::shared_ptr<ExportAudioFormat> SelectedAudioFormat;
};

class ExportContainerFormat_MP4 final : public ExportContainerFormat {
public:
    static constexpr const char* Name = "MP4";

    /// Nothing is selected yet.
    static std::shared_ptr<ExportContainerFormat> Create();

    ExportContainerFormat_MP4();

    const char* GetExtension() const override { return "mp4"; }
    const char* GetName() const override { return Name; }
    void GetVideoFormats(Zorlin::List<std::shared_ptr<ExportVideoFormat>>& formats) const override;
    void GetAudioFormats(Zorlin::List<std::shared_ptr<ExportAudioFormat>>& formats) const override;
    bool SupportsAudio() const override { return true; }
};

/// The chosen bits per second, or the default where the container (which may be null) has no choice.
int GetChosenVideoBitrate(const ExportContainerFormat* container);
int GetChosenAudioBitrate(const ExportContainerFormat* container);

}
