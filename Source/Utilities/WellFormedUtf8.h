#pragma once

#include <cstddef>

namespace Tonvia::Utilities
{
/** Whether the bytes are UTF-8 in shortest form: exactly what the framework's conversion of a
    text gives back byte for byte. Every other byte sequence it rewrites or cuts short, so a text
    holding one cannot be written as it was read. Surrogates and code points above U+10FFFF in
    shortest form pass: the conversion keeps them. */
bool isWellFormedUtf8 (const char* text, std::size_t numBytes) noexcept;
} // namespace Tonvia::Utilities
