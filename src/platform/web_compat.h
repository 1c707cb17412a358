#pragma once
// Included first in every C++ file of the browser build: its C++ library predates
// std::bit_cast, which the compiler itself provides.
#include <version>
#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
