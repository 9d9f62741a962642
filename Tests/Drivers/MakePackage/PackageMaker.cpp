#include "Tests/Drivers/MakePackage/PackageMaker.h"

#include "Ostrel/Utility/Sha256.h"
#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <zip.h>

#include <bit>
#include <random>

namespace Testing {

using namespace Quillon;
using namespace Zorlin;

namespace {

String makeZip(const PackageEntries& entries)
{
    const TemporaryDirectory folder;
    const Path file = folder / "package.zip";
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open(file.c_str(), ZIP_CREATE, nullptr), zip_discard);
    if (!zip)
        throw std::runtime_error("cannot create the archive");
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(zip.get(), bytes.data(), bytes.size(), 0);
        if (zip_file_add(zip.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            throw std::runtime_error(zip_strerror(zip.get()));
        }
    }
    if (zip_close(zip.get()) != 0)
        throw std::runtime_error(zip_strerror(zip.get()));
    // A successful close has freed it.
    static_cast<void>(zip.release());
    return FileSystem::ReadAllBytes(file);
}

template <typename T>
String toBytes(const T& value)
{
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

}

String SealPackage(StringRef payload, StringRef keyText)
{
    std::random_device random;
    const ContentPackage::Header header{
        .FirstBlock = random(), .Nonce = std::bit_cast<decltype(header.Nonce)>(std::array{random(), random()})};
    String body = toBytes(Ostrel::ComputeSha256(payload)) + payload;
    ContentPackage::ApplyCipher(header, ContentPackage::ParseKey(keyText), body);
    return toBytes(header) + body;
}

String MakePackage(const PackageEntries& entries, StringRef keyText)
{
    return SealPackage(makeZip(entries), keyText);
}

}
