#pragma once

#include "QuillonLib/Capture/ExportContainerFormat.h"

namespace Quillon {

/// An MP4 container with its first video format and its first audio format selected.
inline std::shared_ptr<ExportContainerFormat> CreateRecordingFormat()
{
    auto container = ExportContainerFormat_MP4::Create();
    Zorlin::List<std::shared_ptr<ExportVideoFormat>> videoFormats;
    Zorlin::List<std::shared_ptr<ExportAudioFormat>> audioFormats;
    container->GetVideoFormats(videoFormats);
    container->GetAudioFormats(audioFormats);
    container->SelectedVideoFormat = videoFormats.at(0);
    container->SelectedAudioFormat = audioFormats.at(0);
    return container;
}

}
