// The robustness check every engine unit shares: spoiled with a bad value and fed hostile input, a
// unit keeps its output finite, and valid settings afterwards make it work as a fresh one would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace recovery
{
// A hostile step's verdict: every sample it produced is finite.
inline ::testing::AssertionResult finite(float x)
{
    if (std::isfinite(x))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "output " << x;
}

inline ::testing::AssertionResult finite(float left, float right)
{
    if (std::isfinite(left) && std::isfinite(right))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "outputs " << left << ", " << right;
}

// For units whose bad values come with the hostile input itself.
inline constexpr auto leaveAsBuilt = [](auto&, const auto&) {};

namespace detail
{
template <class Cases, class Build, class Spoil, class Step, class Recovered>
void run(const Cases& cases, Build&& build, Spoil&& spoil, int hostileSteps, Step&& step, Recovered&& recovered)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "case " << ::testing::PrintToString(c));
        auto unit = build(c);
        spoil(unit, c);
        for (int n = 0; n < hostileSteps; ++n)
            ASSERT_TRUE(step(unit, c, n)) << "hostile step " << n;
        recovered(unit, c);
        // A fatal failure in the recovery check ends the test, as it would written out in one body.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}
}  // namespace detail

// For each case in turn: build(case) makes a fresh unit, spoil(unit, case) gives it the bad
// settings, step(unit, case, n) feeds it hostile step n of hostileSteps and returns whether what came
// out is acceptable (a bool or an AssertionResult; the first failure ends the test), and
// recovered(unit, case) puts valid settings back and checks that the unit works as before. A unit
// that needs more than itself to be fed (a noise seed, a sync partner) is a small struct that build
// returns whole: it is made in place, so it need not be copyable.
template <class Cases, class Build, class Spoil, class Step, class Recovered>
void expectFiniteAndRecovers(const Cases& cases, Build&& build, Spoil&& spoil, int hostileSteps, Step&& step,
                             Recovered&& recovered)
{
    detail::run(cases, build, spoil, hostileSteps, step, recovered);
}

template <class Case, class Build, class Spoil, class Step, class Recovered>
void expectFiniteAndRecovers(std::initializer_list<Case> cases, Build&& build, Spoil&& spoil, int hostileSteps,
                             Step&& step, Recovered&& recovered)
{
    detail::run(cases, build, spoil, hostileSteps, step, recovered);
}
}  // namespace recovery
