#include "Ostrel/Presentation/PptSlideIds.h"

namespace Ostrel {

using namespace Zorlin;

namespace {

enum class RecordType { Document = 0x03E8, SlidePersistAtom = 0x03F3, SlideListWithText = 0x0FF0 };

constexpr std::size_t HeaderSize = 8;
constexpr std::size_t SlideIdOffset = 12;

std::uint32_t readLittleEndian(StringRef bytes)
{
    std::uint32_t number = 0;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte)
        number = number << 8 | static_cast<std::uint8_t>(*byte);
    return number;
}

// The contents of the records of one type. Those with an instance number are left out: they list masters and notes.
List<StringRef> findRecords(StringRef bytes, RecordType wanted)
{
    List<StringRef> contents;
    while (bytes.size() >= HeaderSize) {
        const std::uint32_t instance = readLittleEndian(bytes.substr(0, 2)) >> 4;
        const auto type = static_cast<RecordType>(readLittleEndian(bytes.substr(2, 2)));
        const StringRef content = bytes.substr(HeaderSize, readLittleEndian(bytes.substr(4, 4)));
        if (type == wanted && instance == 0)
            contents.Add(content);
        bytes.remove_prefix(HeaderSize + content.size());
    }
    return contents;
}

}

List<std::uint32_t> ReadPptSlideIds(StringRef documentStream)
{
    // A fast save appends a new document record and leaves the old one in place.
    const List<StringRef> documents = findRecords(documentStream, RecordType::Document);
    if (documents.IsEmpty())
        return {};

    List<std::uint32_t> ids;
    for (const StringRef slideList : findRecords(documents.back(), RecordType::SlideListWithText)) {
        for (const StringRef slide : findRecords(slideList, RecordType::SlidePersistAtom)) {
            if (slide.size() >= SlideIdOffset + sizeof(std::uint32_t))
                ids.Add(readLittleEndian(slide.substr(SlideIdOffset, sizeof(std::uint32_t))));
        }
    }
    return ids;
}

}
