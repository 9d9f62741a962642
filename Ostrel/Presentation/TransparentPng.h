/*
 * Keeps a tiny image in the program as a constant.
 */
#pragma once

#include <string_view>

namespace Ostrel {

/// A PNG file of one transparent pixel.
constexpr std::string_view TransparentPng = [] {
    using namespace std::string_view_literals;
    // The sv suffix counts the zero bytes too; a plain pointer would end at the first one.
    return "\x89PNG\r\n\x1a\n"
           "\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
           "\0\0\0\x0aIDAT\x78\x9c\x63\0\x01\0\0\x05\0\x01\x0d\x0a\x2d\xb4"
           "\0\0\0\0IEND\xae\x42\x60\x82"sv;
}();

}
