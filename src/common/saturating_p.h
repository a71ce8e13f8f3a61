// Saturating arithmetic on counts and sizes that must never wrap: where the
// exact result does not fit the type, the result is the type's largest value.
// Signed overflow is undefined behaviour, and an unsigned count that wraps
// goes backwards; both are worse than a count that stops at the top.
#ifndef TARSIN_COMMON_SATURATING_P_H
#define TARSIN_COMMON_SATURATING_P_H

#include <limits>
#include <type_traits>

namespace Tarsin {

// a + b for non-negative a and b.
template <typename T>
constexpr T saturatingAdd(T a, T b)
{
    static_assert(std::is_integral_v<T>);
    return a > std::numeric_limits<T>::max() - b ? std::numeric_limits<T>::max() : T(a + b);
}

// a * b for non-negative a and b.
template <typename T>
constexpr T saturatingMul(T a, T b)
{
    static_assert(std::is_integral_v<T>);
    return b != 0 && a > std::numeric_limits<T>::max() / b ? std::numeric_limits<T>::max()
                                                            : T(a * b);
}

// n / d rounded up, for non-negative n and positive d; exact for every n,
// where (n + d - 1) / d would overflow near the top.
template <typename T>
constexpr T quotientRoundedUp(T n, T d)
{
    static_assert(std::is_integral_v<T>);
    return T(n / d + (n % d != 0));
}

} // namespace Tarsin

#endif
