#pragma once

#include "ZorlinCore/Graphics/Size.h"

#include <memory>

namespace Zorlin {
class Bitmap32;
}

namespace Quillon {

/// The preview video, as far as the making of thumbnails needs it.
class VideoFrameSource {
public:
    virtual ~VideoFrameSource() = default;

    /// The frame size, stretched in one direction when the pixels are not square.
    virtual Zorlin::SizeI GetDisplaySize() const = 0;

    /// Resizes the bitmap to the frame size and fills it with the frame at that time.
    virtual void ReadFrame(Zorlin::Bitmap32& frame, double seconds) = 0;

    /// The frames of a reader such as Ostrel::VideoFileReader; empty for an empty one.
    template <typename Reader>
    static std::shared_ptr<VideoFrameSource> FromReader(std::shared_ptr<Reader> reader);
};

template <typename Reader>
std::shared_ptr<VideoFrameSource> VideoFrameSource::FromReader(std::shared_ptr<Reader> reader)
{
    struct Adapter final : VideoFrameSource {
        Zorlin::SizeI GetDisplaySize() const override { return {Video->GetDisplayWidth(), Video->GetDisplayHeight()}; }

        void ReadFrame(Zorlin::Bitmap32& frame, double seconds) override
        {
            typename Reader::FrameInfo info;
            Video->GetFrame(frame, seconds, info);
        }

        std::shared_ptr<Reader> Video;
    };

    if (!reader)
        return nullptr;
    auto adapter = std::make_shared<Adapter>();
    adapter->Video = std::move(reader);
    return adapter;
}

}
