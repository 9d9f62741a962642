/*
 * Computes SHA-256 through OpenSSL, in one call or over parts: the constructor starts the digest,
 * Add feeds it and Finish ends it. A step that OpenSSL refuses throws UnsupportedException.
 */
#include "Ostrel/Utility/Sha256.h"

#include "ZorlinCore/Diagnostics/Exceptions.h"
#include "ZorlinCore/Diagnostics/Logger.h"

#include <openssl/evp.h>

namespace Ostrel {

namespace {

[[noreturn]] void throwUnavailable()
{
    ZORLIN_THROW(Zorlin::UnsupportedException("SHA-256 is not available"));
}

}

// Keeps the OpenSSL types out of the header. The handle is freed even when the constructor throws
// after making it.
struct Sha256::Context {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Handle{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

Sha256Digest ComputeSha256(std::string_view bytes)
{
    Sha256Digest digest{};
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_sha256(), nullptr))
        throwUnavailable();
    return digest;
}

Sha256::Sha256()
    : m_context(std::make_unique<Context>())
{
    if (!m_context->Handle || !EVP_DigestInit_ex(m_context->Handle.get(), EVP_sha256(), nullptr))
        throwUnavailable();
}

// Defaulted here, where Context is complete, because unique_ptr has to delete it.
Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes)
{
    if (!EVP_DigestUpdate(m_context->Handle.get(), bytes.data(), bytes.size()))
        throwUnavailable();
}

Sha256Digest Sha256::Finish()
{
    Sha256Digest digest{};
    if (!EVP_DigestFinal_ex(m_context->Handle.get(), digest.data(), nullptr))
        throwUnavailable();
    return digest;
}

}
