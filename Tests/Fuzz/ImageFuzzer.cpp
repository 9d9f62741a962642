// Decodes an image of any of the formats.

#include "Tests/Fuzz/Fuzzer.h"
#include "ZorlinCore/Files/MemoryStream.h"
#include "ZorlinCore/Graphics/BitmapLoader.h"
#include "ZorlinCore/Graphics/Decoders/BitmapLoaderPng.h"

#include <zlib.h>

namespace Fuzzing {

using namespace Zorlin;

namespace {

// A chunk is its data's length, its type, the data, and a checksum of type and data. Numbers are big-endian.
void repairPngChecksums(String& png)
{
    constexpr std::size_t FieldSize = 4;
    auto* const bytes = reinterpret_cast<std::uint8_t*>(png.data());
    for (std::size_t chunk = BitmapLoaderPng::Signature.size(); chunk + FieldSize <= png.size();) {
        std::size_t length = 0;
        for (std::size_t index = 0; index < FieldSize; ++index)
            length = length << 8 | bytes[chunk + index];
        const std::size_t end = chunk + 3 * FieldSize + length;
        if (end > png.size())
            return;
        const auto checksum = crc32_z(0, bytes + chunk + FieldSize, FieldSize + length);
        for (std::size_t index = 0; index < FieldSize; ++index)
            bytes[end - 1 - index] = static_cast<std::uint8_t>(checksum >> 8 * index);
        chunk = end;
    }
}

}

void Consume(StringRef input)
{
    MemoryStream stream(input.data(), input.size());
    if (const auto loader = BitmapLoader::Create(stream))
        loader->Load(stream, *MakePtr<Bitmap32>());
}

String Mutate(StringRef input, Random&)
{
    String image = MutateBytes(input);
    if (image.starts_with(BitmapLoaderPng::Signature))
        repairPngChecksums(image);
    return image;
}

}
