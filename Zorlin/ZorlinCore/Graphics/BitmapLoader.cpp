/*
 * Chooses an image decoder by comparing the stream's next bytes with the signature of each format.
 */
#include "ZorlinCore/Graphics/BitmapLoader.h"

#include "ZorlinCore/Files/Stream.h"
#include "ZorlinCore/Graphics/Decoders/BitmapLoaderBitmap.h"
#include "ZorlinCore/Graphics/Decoders/BitmapLoaderJpeg.h"
#include "ZorlinCore/Graphics/Decoders/BitmapLoaderPng.h"
#include "ZorlinCore/Graphics/Decoders/BitmapLoaderTga.h"

namespace Zorlin {

Ptr<BitmapLoader> BitmapLoader::Create(Stream& stream)
{
    const auto position = static_cast<std::int64_t>(stream.GetPosition());
    const String head = stream.ReadString(BitmapLoaderTga::HeaderSize);
    // Load reads the image from its signature on, so the bytes taken for the test must be given
    // back. The saved position is used rather than 0 because the image may start in the middle of
    // a stream.
    stream.Seek(position, SeekOrigin::Begin);

    if (head.starts_with(BitmapLoaderPng::Signature))
        return MakePtr<BitmapLoaderPng>();
    if (head.starts_with(BitmapLoaderBitmap::Signature))
        return MakePtr<BitmapLoaderBitmap>();
    if (head.starts_with(BitmapLoaderJpeg::Signature))
        return MakePtr<BitmapLoaderJpeg>();
    // TGA has no signature, so it is tried last.
    if (BitmapLoaderTga::IsPlausibleHeader(head))
        return MakePtr<BitmapLoaderTga>();
    return nullptr;
}

}
