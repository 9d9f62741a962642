#include "Ostrel/Utility/Sha256.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <openssl/evp.h>

namespace Ostrel {

Sha256Digest ComputeSha256(std::string_view bytes)
{
    Sha256Digest digest{};
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_sha256(), nullptr))
        ZORLIN_THROW(Zorlin::UnsupportedException("SHA-256 is not available"));
    return digest;
}

}
