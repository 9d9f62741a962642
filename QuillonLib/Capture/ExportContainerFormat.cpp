/*
 * Lists H.264 and AAC as the formats of an MP4 file and reads the chosen bit rates back out of a
 * container. Each listing makes new format objects, so a bit rate selected on one of them does not
 * show on those of a later call.
 */
#include "QuillonLib/Capture/ExportContainerFormat.h"

namespace Quillon {

namespace {

template <typename Format>
int GetChosenBitrate(const Format* format, int defaultBitrate)
{
    // A null container arrives here as a null format, so a missing container, format or bit rate
    // ends in the same default.
    return format && format->SelectedBitrate ? format->SelectedBitrate->BitsPerSecond : defaultBitrate;
}

}

std::shared_ptr<ExportContainerFormat> ExportContainerFormat_MP4::Create()
{
    return std::make_shared<ExportContainerFormat_MP4>();
}

ExportContainerFormat_MP4::ExportContainerFormat_MP4()
    : ExportContainerFormat(Name)
{
}

void ExportContainerFormat_MP4::GetVideoFormats(Zorlin::List<std::shared_ptr<ExportVideoFormat>>& formats) const
{
    formats.Add(std::make_shared<ExportVideoFromat_H264>());
}

void ExportContainerFormat_MP4::GetAudioFormats(Zorlin::List<std::shared_ptr<ExportAudioFormat>>& formats) const
{
    formats.Add(std::make_shared<ExportAudioFromat_AAC>());
}

int GetChosenVideoBitrate(const ExportContainerFormat* container)
{
    return GetChosenBitrate(
        container ? container->SelectedVideoFormat.get() : nullptr, ExportVideoFromat_H264::DefaultBitrate);
}

int GetChosenAudioBitrate(const ExportContainerFormat* container)
{
    return GetChosenBitrate(
        container ? container->SelectedAudioFormat.get() : nullptr, ExportAudioFromat_AAC::DefaultBitrate);
}

}
