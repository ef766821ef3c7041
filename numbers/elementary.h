#pragma once
// Sine, cosine, arctangent, base-2 logarithm and power of two, written in
// the working format's own operations (X: either Extended backend), so that
// every target computes the same bits. Each is a short polynomial on a
// reduced argument; their constants are held to the format's 64 bits
// (tools/extended_constants.py prints them). Each is within about an ulp.

#include <cstddef>
#include <cstdint>
#include <limits>

namespace landscape::elementary {

// The kernels are short and called with values in the unit's registers:
// inlined, the products of independent terms overlap.
#if defined(__GNUC__)
#define LANDSCAPE_KERNEL [[gnu::always_inline]] inline
#else
#define LANDSCAPE_KERNEL inline
#endif

// pi/4 as held in the working format, and its exact multiples.
template <class X> inline constexpr X quarterPi = X::fromParts(false, 0xC90FDAA22168C235u, -64);
template <class X> inline constexpr X halfPi = X::fromParts(false, 0xC90FDAA22168C235u, -63);
template <class X> inline constexpr X pi = X::fromParts(false, 0xC90FDAA22168C235u, -62);
template <class X> inline constexpr X twoPi = X::fromParts(false, 0xC90FDAA22168C235u, -61);

// (-1)^k / (2k+1)!, k = 1..9: sin r = r + r z S(z), z = r^2, to |r| <= pi/4.
template <class X> inline constexpr X sineCoefficients[] = {
    X::fromParts(true, 0xAAAAAAAAAAAAAAABu, -66),  X::fromParts(false, 0x8888888888888889u, -70),
    X::fromParts(true, 0xD00D00D00D00D00Du, -76),  X::fromParts(false, 0xB8EF1D2AB6399C7Du, -82),
    X::fromParts(true, 0xD7322B3FAA271C7Fu, -89),  X::fromParts(false, 0xB092309D43684BE5u, -96),
    X::fromParts(true, 0xD73F9F399DC0F88Fu, -104), X::fromParts(false, 0xCA963B81856A5359u, -112),
    X::fromParts(true, 0x97A4DA340A0AB926u, -120),
};

// (-1)^k / (2k)!, k = 2..10: cos r = 1 - z/2 + z^2 C(z).
template <class X> inline constexpr X cosineCoefficients[] = {
    X::fromParts(false, 0xAAAAAAAAAAAAAAABu, -68), X::fromParts(true, 0xB60B60B60B60B60Bu, -73),
    X::fromParts(false, 0xD00D00D00D00D00Du, -79), X::fromParts(true, 0x93F27DBBC4FAE397u, -85),
    X::fromParts(false, 0x8F76C77FC6C4BDAAu, -92), X::fromParts(true, 0xC9CBA54603E4E906u, -100),
    X::fromParts(false, 0xD73F9F399DC0F88Fu, -108), X::fromParts(true, 0xB413C31DCBECBBDEu, -116),
    X::fromParts(false, 0xF2A15D201011283Du, -125),
};

// (-1)^j / (2j+1), j = 1..5: atan t = t + t z A(z), to 0 <= t <= 1/64.
template <class X> inline constexpr X arctangentCoefficients[] = {
    X::fromParts(true, 0xAAAAAAAAAAAAAAABu, -65), X::fromParts(false, 0xCCCCCCCCCCCCCCCDu, -66),
    X::fromParts(true, 0x9249249249249249u, -66), X::fromParts(false, 0xE38E38E38E38E38Eu, -67),
    X::fromParts(true, 0xBA2E8BA2E8BA2E8Cu, -67),
};

// atan(k/64), k = 0..64; the last is pi/4 as held.
template <class X> inline constexpr X arctangentTable[] = {
    X::fromParts(false, 0, 0),
    X::fromParts(false, 0xFFFAAADDDB94D5BCu, -70), X::fromParts(false, 0xFFEAADDD4BB12542u, -69),
    X::fromParts(false, 0xBFDC0C2186D14FCFu, -68), X::fromParts(false, 0xFFAADDB967EF4E37u, -68),
    X::fromParts(false, 0x9FACF873E2ACEB59u, -67), X::fromParts(false, 0xBF70C13017887461u, -67),
    X::fromParts(false, 0xDF1CF5F3783E1BEFu, -67), X::fromParts(false, 0xFEADD4D5617B6E33u, -67),
    X::fromParts(false, 0x8F0FD7D821B93726u, -66), X::fromParts(false, 0x9EB77746331362C3u, -66),
    X::fromParts(false, 0xAE4C08F1F6134EFBu, -66), X::fromParts(false, 0xBDCBDA5E72D81134u, -66),
    X::fromParts(false, 0xCD35474B643130E8u, -66), X::fromParts(false, 0xDC86BA9493051023u, -66),
    X::fromParts(false, 0xEBBEAEF902B9B38Du, -66), X::fromParts(false, 0xFADBAFC96406EB15u, -66),
    X::fromParts(false, 0x84EE2CBEC31B12C6u, -65), X::fromParts(false, 0x8C5FAD185F8BC131u, -65),
    X::fromParts(false, 0x93C1B902BF7A2DF1u, -65), X::fromParts(false, 0x9B13B9B83F5E5E6Au, -65),
    X::fromParts(false, 0xA25521B615784D45u, -65), X::fromParts(false, 0xA9856CCA8E6A4EDBu, -65),
    X::fromParts(false, 0xB0A420184E7F0CB2u, -65), X::fromParts(false, 0xB7B0CA0F26F78474u, -65),
    X::fromParts(false, 0xBEAB025B1D9FBAD4u, -65), X::fromParts(false, 0xC59269CA50D92B6Eu, -65),
    X::fromParts(false, 0xCC66AA2A6B58C33Du, -65), X::fromParts(false, 0xD327761E611FE5B6u, -65),
    X::fromParts(false, 0xD9D488ED32E3635Cu, -65), X::fromParts(false, 0xE06DA64A764F7C68u, -65),
    X::fromParts(false, 0xE6F29A19609A84BAu, -65), X::fromParts(false, 0xED63382B0DDA7B45u, -65),
    X::fromParts(false, 0xF3BF5BF8BAD1A21Du, -65), X::fromParts(false, 0xFA06E85AA0A0BE5Cu, -65),
    X::fromParts(false, 0x801CE39E0D205C9Au, -64), X::fromParts(false, 0x832BF4A6D9867E2Au, -64),
    X::fromParts(false, 0x8630A2DADA1ED066u, -64), X::fromParts(false, 0x892AECDFDE9547B5u, -64),
    X::fromParts(false, 0x8C1AD445F3E09B8Cu, -64), X::fromParts(false, 0x8F005D5EF7F59F9Bu, -64),
    X::fromParts(false, 0x91DB8F1664F350E2u, -64), X::fromParts(false, 0x94AC72C9847186F6u, -64),
    X::fromParts(false, 0x97731420365E538Cu, -64), X::fromParts(false, 0x9A2F80E671BDDA20u, -64),
    X::fromParts(false, 0x9CE1C8E6A0B8CDBAu, -64), X::fromParts(false, 0x9F89FDC4F4B7A1EDu, -64),
    X::fromParts(false, 0xA22832DBCADAAE09u, -64), X::fromParts(false, 0xA4BC7D1934F70924u, -64),
    X::fromParts(false, 0xA746F2DDB7602294u, -64), X::fromParts(false, 0xA9C7ABDC4830F5C9u, -64),
    X::fromParts(false, 0xAC3EC0FB997DD6A2u, -64), X::fromParts(false, 0xAEAC4C38B4D8C080u, -64),
    X::fromParts(false, 0xB110688AEBDC6F6Au, -64), X::fromParts(false, 0xB36B31C91F043691u, -64),
    X::fromParts(false, 0xB5BCC49059ECC4B0u, -64), X::fromParts(false, 0xB8053E2BC2319E74u, -64),
    X::fromParts(false, 0xBA44BC7DD470782Fu, -64), X::fromParts(false, 0xBC7B5DEAE98AF281u, -64),
    X::fromParts(false, 0xBEA94144FD049AACu, -64), X::fromParts(false, 0xC0CE85B8AC526641u, -64),
    X::fromParts(false, 0xC2EB4ABB661628B6u, -64), X::fromParts(false, 0xC4FFAFFABF8FBD55u, -64),
    X::fromParts(false, 0xC70BD54CE602EE14u, -64), X::fromParts(false, 0xC90FDAA22168C235u, -64),
};

// 1 / (2j+1), j = 1..12: ln m = 2s + 2s z L(z), s = (m-1)/(m+1), |s| < 0.172.
template <class X> inline constexpr X logarithmCoefficients[] = {
    X::fromParts(false, 0xAAAAAAAAAAAAAAABu, -65), X::fromParts(false, 0xCCCCCCCCCCCCCCCDu, -66),
    X::fromParts(false, 0x9249249249249249u, -66), X::fromParts(false, 0xE38E38E38E38E38Eu, -67),
    X::fromParts(false, 0xBA2E8BA2E8BA2E8Cu, -67), X::fromParts(false, 0x9D89D89D89D89D8Au, -67),
    X::fromParts(false, 0x8888888888888889u, -67), X::fromParts(false, 0xF0F0F0F0F0F0F0F1u, -68),
    X::fromParts(false, 0xD79435E50D79435Eu, -68), X::fromParts(false, 0xC30C30C30C30C30Cu, -68),
    X::fromParts(false, 0xB21642C8590B2164u, -68), X::fromParts(false, 0xA3D70A3D70A3D70Au, -68),
};

// 1 / k!, k = 1..15: e^u = 1 + u E(u), to |u| <= ln2 / 2.
template <class X> inline constexpr X exponentialCoefficients[] = {
    X::fromParts(false, 1, 0),                     X::fromParts(false, 0x8000000000000000u, -64),
    X::fromParts(false, 0xAAAAAAAAAAAAAAABu, -66), X::fromParts(false, 0xAAAAAAAAAAAAAAABu, -68),
    X::fromParts(false, 0x8888888888888889u, -70), X::fromParts(false, 0xB60B60B60B60B60Bu, -73),
    X::fromParts(false, 0xD00D00D00D00D00Du, -76), X::fromParts(false, 0xD00D00D00D00D00Du, -79),
    X::fromParts(false, 0xB8EF1D2AB6399C7Du, -82), X::fromParts(false, 0x93F27DBBC4FAE397u, -85),
    X::fromParts(false, 0xD7322B3FAA271C7Fu, -89), X::fromParts(false, 0x8F76C77FC6C4BDAAu, -92),
    X::fromParts(false, 0xB092309D43684BE5u, -96), X::fromParts(false, 0xC9CBA54603E4E906u, -100),
    X::fromParts(false, 0xD73F9F399DC0F88Fu, -104),
};

template <class X> inline constexpr X log2e = X::fromParts(false, 0xB8AA3B295C17F0BCu, -63);
template <class X> inline constexpr X ln2 = X::fromParts(false, 0xB17217F7D1CF79ACu, -64);
template <class X> inline constexpr X sqrt2 = X::fromParts(false, 0xB504F333F9DE6484u, -63);

// c[0] + c[1] z + c[2] z^2 + ..., by Estrin's scheme: pairs, then pairs of
// pairs, so that independent products can overlap.
template <class X, std::size_t N>
LANDSCAPE_KERNEL X polynomial(X z, const X (&c)[N]) {
    X terms[(N + 1) / 2];
    std::size_t count = (N + 1) / 2;
    for (std::size_t i = 0; i < count; ++i) terms[i] = 2 * i + 1 < N ? c[2 * i] + c[2 * i + 1] * z : c[2 * i];
    X power = z * z;
    while (count > 1) {
        const std::size_t next = (count + 1) / 2;
        for (std::size_t i = 0; i < next; ++i) {
            terms[i] = 2 * i + 1 < count ? terms[2 * i] + terms[2 * i + 1] * power : terms[2 * i];
        }
        count = next;
        if (count > 1) power = power * power;
    }
    return terms[0];
}

// sin r for |r| <= pi/4, given z = r * r.
template <class X>
LANDSCAPE_KERNEL X sineKernel(X r, X z) {
    return r + (r * z) * polynomial(z, sineCoefficients<X>);
}

// cos r for |r| <= pi/4, given z = r * r. The rounding error of 1 - z/2 is
// taken back exactly, (1 - w) - z/2, before the small terms are added.
template <class X>
LANDSCAPE_KERNEL X cosineKernel(X z) {
    const X half = z * X(0.5);
    const X w = X(1) - half;
    return w + (((X(1) - w) - half) + (z * z) * polynomial(z, cosineCoefficients<X>));
}

// A magnitude m below 2^63 as r + q * pi/2 (q taken mod 4), |r| <= pi/4.
// Each step is exact: the remainder, the subtractions of pi and pi/2 from
// what is left below 2 pi, and the step into the lower half (Sterbenz).
template <class X>
struct Reduced {
    X r;
    unsigned quadrant;
};

template <class X>
LANDSCAPE_KERNEL Reduced<X> reduce(X magnitude) {
    X r = magnitude < twoPi<X> ? magnitude : X::remainder(magnitude, twoPi<X>);
    unsigned quadrant = 0;
    if (!(r < pi<X>)) {
        r = r - pi<X>;
        quadrant = 2;
    }
    if (!(r < halfPi<X>)) {
        r = r - halfPi<X>;
        ++quadrant;
    }
    if (r > quarterPi<X>) {
        r = r - halfPi<X>;
        quadrant = (quadrant + 1) & 3u;
    }
    return {r, quadrant};
}

// sin(r + q pi/2) from the kernels.
template <class X>
LANDSCAPE_KERNEL X sineOfQuadrant(const Reduced<X>& reduced, X z) {
    const X value = (reduced.quadrant & 1u) ? cosineKernel(z) : sineKernel(reduced.r, z);
    return reduced.quadrant >= 2 ? -value : value;
}

template <class X>
struct SineAndCosine {
    X sine;
    X cosine;
};

// Sine and cosine of x, |x| < 2^63, from one reduction. sin 0 is x itself.
template <class X>
SineAndCosine<X> sineAndCosine(X x) {
    Reduced<X> reduced = reduce(x.magnitude());
    const X z = reduced.r * reduced.r;
    X sine = sineOfQuadrant(reduced, z);
    if (x < X(0)) sine = -sine;
    if (x == X(0)) sine = x;
    reduced.quadrant = (reduced.quadrant + 1) & 3u;  // cos x = sin(|x| + pi/2)
    return {sine, sineOfQuadrant(reduced, z)};
}

template <class X>
X sine(X x) {
    if (x == X(0)) return x;
    const Reduced<X> reduced = reduce(x.magnitude());
    const X value = sineOfQuadrant(reduced, reduced.r * reduced.r);
    return x < X(0) ? -value : value;
}

template <class X>
X cosine(X x) {
    Reduced<X> reduced = reduce(x.magnitude());
    reduced.quadrant = (reduced.quadrant + 1) & 3u;
    return sineOfQuadrant(reduced, reduced.r * reduced.r);
}

// atan x: beyond 1 as pi/2 - atan(1/x); below, atan(k/64) from the table
// plus atan t of t = (y - c) / (1 + y c), c = k/64 the step just below y.
// atan(+-1) is +-pi/4 as held; a zero gives itself.
template <class X>
X arctangent(X x) {
    if (x.isZero() || x.isNaN()) return x;
    X y = x.magnitude();
    const bool inverted = y > X(1);
    if (inverted) y = X::quotient(X(1), y);
    const std::int32_t k = (y * X(64) - X(0.5)).roundToInt32();  // floor(64 y); exact
    const X c = X(k) * X(0.015625);
    const X t = X::quotient(y - c, X(1) + y * c);
    const X z = t * t;
    X angle = arctangentTable<X>[k] + (t + (t * z) * polynomial(z, arctangentCoefficients<X>));
    if (inverted) angle = halfPi<X> - angle;
    return x < X(0) ? -angle : angle;
}

// log2 b for a finite b > 0: b = m 2^n with m near 1, ln m by its odd
// series in s = (m - 1) / (m + 1).
template <class X>
X log2(X b) {
    const auto parts = b.parts();
    X m = X::fromParts(false, parts.significand, -63);  // [1, 2)
    int n = parts.exponent + 63;
    if (m > sqrt2<X>) {
        m = m * X(0.5);
        ++n;
    }
    const X s = X::quotient(m - X(1), m + X(1));
    const X twice = s + s;
    const X lnM = twice + (twice * (s * s)) * polynomial(s * s, logarithmCoefficients<X>);
    return X(n) + lnM * log2e<X>;
}

// 2^y: 2^f for the fraction f = y - n (|f| <= 1/2) by the series of e^u,
// u = f ln 2, then scaled by 2^n, in two steps near the ends of the range
// so that only the last one rounds.
template <class X>
X exp2(X y) {
    if (y.isNaN()) return y;
    if (y > X(16400)) return X(std::numeric_limits<double>::infinity());
    if (y < X(-16500)) return X(0);
    const std::int32_t n = y.roundToInt32();
    const X u = (y - X(n)) * ln2<X>;
    const X fraction = X(1) + u * polynomial(u, exponentialCoefficients<X>);
    constexpr int edge = 16000, step = 400;
    if (n > edge) return fraction * X::fromParts(false, 1, n - step) * X::fromParts(false, 1, step);
    if (n < -edge) return fraction * X::fromParts(false, 1, n + step) * X::fromParts(false, 1, -step);
    return fraction * X::fromParts(false, 1, n);
}

}  // namespace landscape::elementary
