/*
 * Builds the archive with libzip as a file in a temporary directory and returns its bytes; the
 * directory goes when the function ends.
 */
#include "Tests/Drivers/MakePackage/ZipMaker.h"

#include "ZorlinCore/Files/TemporaryDirectory.h"

#include <zip.h>

namespace Testing {

using namespace Zorlin;

String MakeZip(const PackageEntries& entries, ZipMethod method)
{
    const TemporaryDirectory folder;
    const Path file = folder / "package.zip";
    // If an exception leaves the function, zip_discard drops the archive unwritten, before the
    // directory is removed.
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open(file.c_str(), ZIP_CREATE, nullptr), zip_discard);
    if (!zip)
        throw std::runtime_error("cannot create the archive");
    for (const auto& [name, bytes] : entries) {
        // The 0 means that libzip neither copies nor frees the bytes. It reads them in zip_close,
        // so the entries must live until then.
        zip_source_t* source = zip_source_buffer(zip.get(), bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A failed zip_file_add leaves the source with the caller; a successful one takes it
            // over.
            zip_source_free(source);
            throw std::runtime_error(zip_strerror(zip.get()));
        }
        if (method == ZipMethod::Store)
            zip_set_file_compression(zip.get(), index, ZIP_CM_STORE, 0);
    }
    if (zip_close(zip.get()) != 0)
        throw std::runtime_error(zip_strerror(zip.get()));
    // A successful close has freed it.
    static_cast<void>(zip.release());
    return FileSystem::ReadAllBytes(file);
}

}
