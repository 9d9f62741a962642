#pragma once

#include "Ostrel/Sound/AudioFileReader.h"
#include "ZorlinCore/Files/MemoryStream.h"

namespace Quillon {

/// Feeds a play or loop stream with each buffer as soon as it is decoded, so that a long file starts at once.
/// It goes on until the file ends or `isStopped` answers true.
template <typename Stream, typename Predicate>
void DecodeIntoStream(Ostrel::AudioFileReader& reader, Stream& stream, Predicate isStopped)
{
    Zorlin::MemoryStream scratch;
    for (Ostrel::AudioFileReader::ReadResult result; !result.IsEndOfStream && !isStopped();) {
        scratch.Seek(0, Zorlin::SeekOrigin::Begin);
        const size_t byteCount = reader.ReadSample(scratch, result);
        scratch.Seek(0, Zorlin::SeekOrigin::Begin);
        stream.WriteStream(scratch, byteCount);
    }
}

}
