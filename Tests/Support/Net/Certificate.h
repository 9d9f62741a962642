/*
 * Makes a P-256 key and a certificate for one host name, signs the certificate with that same key
 * and writes both as PEM into one file, whose path can then be given for either.
 */
#pragma once

#include "ZorlinCore/Files/Path.h"

#include <openssl/pem.h>

#include <memory>

namespace Testing {

// A self-signed certificate and its key, in a file.
inline Zorlin::Path WriteCertificate(const Zorlin::Path& file, const char* host, long secondsLeft)
{
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> owner(X509_new(), X509_free);
    X509* certificate = owner.get();
    X509_gmtime_adj(X509_getm_notBefore(certificate), -7200);
    X509_gmtime_adj(X509_getm_notAfter(certificate), secondsLeft);
    // This is the certificate's own name object, so the entry added below needs no setting back.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_set_pubkey(certificate, key.get());
    // The signature covers the fields set above, so it comes last.
    X509_sign(certificate, key.get(), EVP_sha256());

    const std::unique_ptr<BIO, decltype(&BIO_free)> output(BIO_new_file(file.c_str(), "w"), BIO_free);
    PEM_write_bio_X509(output.get(), certificate);
    PEM_write_bio_PrivateKey(output.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    return file;
}

}
