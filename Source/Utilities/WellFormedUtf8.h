#pragma once

#include <cstddef>

namespace Tonvia::Utilities
{
/** Whether the bytes are UTF-8 in shortest form: exactly what the framework's conversion of a
    text gives back byte for byte. Every other byte sequence it rewrites or cuts short, so a text
    holding one cannot be written as it was read. Surrogates and code points above U+10FFFF in
    shortest form pass: the conversion keeps them. */
bool isWellFormedUtf8 (const char* text, std::size_t numBytes) noexcept;

/** Whether the bytes are UTF-8 in shortest form that also holds no surrogate, no code point above
    U+10FFFF and no NUL, at which the framework's strings end while the bytes after it would still
    have been checked: what a document from outside must be before the framework parses it. */
bool isStrictUtf8 (const char* text, std::size_t numBytes) noexcept;
} // namespace Tonvia::Utilities
