#pragma once

namespace Tonvia::Utilities
{
/** An empty base that forbids copying and moving; model objects are shared, never copied. */
class NonCopyable
{
public:
    NonCopyable (const NonCopyable&) = delete;
    NonCopyable& operator= (const NonCopyable&) = delete;

protected:
    NonCopyable() = default;
    ~NonCopyable() = default;
};
} // namespace Tonvia::Utilities
